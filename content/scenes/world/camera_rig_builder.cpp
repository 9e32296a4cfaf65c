#include "content/scenes/world/camera_rig_builder.h"

#include "content/authoring/scene_builder.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "game/level_flow/camera_controller.h"

using namespace engine;

namespace {

// Camera poses of a level, seen from the front and above the plate.
const Vector3 kCameraPos{0.0f, 6.5f, -5.0f};
const Vector3 kCameraRot{52.0f, 0.0f, 0.0f};

void BuildCamera(SceneBuilder& scene, Vector3 gallery) {
    GameObject* camera = scene.Root("Main Camera");
    camera->tag = "MainCamera";
    camera->transform()->SetPosition(kCameraPos);
    camera->transform()->SetEulerAngles(kCameraRot);
    camera->AddComponent<Camera>()->fieldOfView = 50.0f;
    auto* moves = camera->AddComponent<CameraController>();
    moves->_StartAnimPos = kCameraPos + Vector3(0.0f, 1.0f, -1.0f);
    moves->_StartAnimRot = kCameraRot;
    moves->_PosForLevelComplete = Vector3(0.0f, 5.5f, -3.5f);
    moves->_RotForLevelComplete = Vector3(58.0f, 0.0f, 0.0f);
    moves->_PosForFinalPieceTransform = Vector3(0.0f, 4.0f, -4.0f);
    moves->_RotForFinalPieceTransform = Vector3(40.0f, 0.0f, 0.0f);
    moves->_FinalMoldPos = Vector3(0.0f, 4.5f, -4.5f);
    moves->_FinalMoldRot = Vector3(45.0f, 0.0f, 0.0f);
    moves->_FinalPos = gallery + Vector3(0.0f, 0.0f, -10.0f);
    moves->_FinalRot = Vector3(0.0f, 0.0f, 0.0f);
}

void BuildLight(SceneBuilder& scene) {
    GameObject* light = scene.Root("Directional Light");
    light->transform()->SetEulerAngles(Vector3(50.0f, -30.0f, 0.0f));
    light->AddComponent<Light>();
}

}  // namespace

void CameraRigBuilder::Build(SceneBuilder& scene, Vector3 gallery) {
    BuildCamera(scene, gallery);
    BuildLight(scene);
}
