#include "content/scenes/world/camera_rig_builder.h"

#include <memory>

#include "content/authoring/scene_builder.h"
#include "engine/core/game_object.h"
#include "engine/math/mathf.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "game/level_flow/camera_controller.h"

using namespace engine;
using namespace game;

namespace {

// Camera poses of a level, seen from the front and above the plate; each
// level's own framing replaces the level poses when it starts.
const Vector3 kCameraPos{0.0f, 6.5f, -5.0f};
const Vector3 kCameraRot{52.0f, 0.0f, 0.0f};
constexpr float kFieldOfView = 50.0f;
// A little margin above and below the gallery board in the last view.
constexpr float kGalleryMargin = 1.08f;

// The background: warm cream at the top of the screen, peach at the bottom.
const Color kBackgroundTop{0.984f, 0.937f, 0.890f, 1.0f};     // #FBEFE3
const Color kBackgroundBottom{0.953f, 0.863f, 0.796f, 1.0f};  // #F3DCCB
// Far behind everything, yet well within the far plane; wide enough for any
// window shape, tall enough for the gallery's orthographic view too.
constexpr float kBackdropDistance = 60.0f;
constexpr float kBackdropWidthPerHeight = 4.0f;

// A quad across the camera's view, its colours blending top to bottom.
std::shared_ptr<Mesh> GradientQuad(float height) {
    auto mesh = std::make_shared<Mesh>();
    const float halfHeight = 0.5f * height;
    const float halfWidth = halfHeight * kBackdropWidthPerHeight;
    mesh->vertices = {{-halfWidth, -halfHeight, 0.0f},
                      {-halfWidth, halfHeight, 0.0f},
                      {halfWidth, halfHeight, 0.0f},
                      {halfWidth, -halfHeight, 0.0f}};
    mesh->normals.assign(4, Vector3(0.0f, 0.0f, -1.0f));
    mesh->colors = {kBackgroundBottom, kBackgroundTop, kBackgroundTop, kBackgroundBottom};
    mesh->uv = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}};
    // Clockwise seen from the camera, which looks along +z.
    mesh->triangles = {0, 1, 2, 0, 2, 3};
    mesh->RecalculateBounds();
    mesh->Apply();
    return mesh;
}

// The backdrop rides with the camera, so every pose has the same sky.
void BuildBackdrop(Transform* camera) {
    GameObject* backdrop = GameObject::Create("Backdrop", camera);
    backdrop->transform()->SetLocalPosition(Vector3(0.0f, 0.0f, kBackdropDistance));
    const float height = 2.0f * kBackdropDistance * std::tan(0.5f * kFieldOfView * Mathf::Deg2Rad);
    backdrop->AddComponent<MeshFilter>()->mesh = GradientQuad(height * 1.1f);
    auto material = Material::Create(Color::white(), ShaderKind::Unlit);
    backdrop->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
}

void BuildCamera(SceneBuilder& scene, Vector3 gallery, Vector2 galleryHalfSize) {
    GameObject* camera = scene.Root("Main Camera");
    camera->tag = "MainCamera";
    camera->transform()->SetPosition(kCameraPos);
    camera->transform()->SetEulerAngles(kCameraRot);
    auto* lens = camera->AddComponent<Camera>();
    lens->fieldOfView = kFieldOfView;
    lens->backgroundColor = kBackgroundBottom;
    lens->orthographicSize = galleryHalfSize.y * kGalleryMargin;
    BuildBackdrop(camera->transform());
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
    moves->_FinalOrthographicSize = lens->orthographicSize;
    moves->_FinalWallHalfWidth = galleryHalfSize.x;
}

// The showcase's light: a warm, soft sun from the upper left, and an
// ambient that keeps the faces turned away from it in their colour.
void BuildLight(SceneBuilder& scene) {
    GameObject* sun = scene.Root("Directional Light");
    sun->transform()->SetEulerAngles(Vector3(52.0f, -35.0f, 0.0f));
    Light* light = sun->AddComponent<Light>();
    light->color = Color(1.0f, 0.97f, 0.92f, 1.0f);
    light->intensity = 0.75f;
    light->softness = 0.45f;
    RenderSettings::ambientSkyColor = Color(0.46f, 0.48f, 0.56f, 1.0f);
    RenderSettings::ambientGroundColor = Color(0.32f, 0.27f, 0.26f, 1.0f);
}

}  // namespace

void CameraRigBuilder::Build(SceneBuilder& scene, Vector3 gallery, Vector2 galleryHalfSize) {
    BuildCamera(scene, gallery, galleryHalfSize);
    BuildLight(scene);
}
