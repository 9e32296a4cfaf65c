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
// The levels are framed for a portrait phone (9:16); a narrower window sees
// more above and below instead of losing the sides of the mould.
constexpr float kPortraitAspect = 9.0f / 16.0f;
// A little margin above and below the gallery board in the last view.
constexpr float kGalleryMargin = 1.08f;

// The background: warm cream at the top of the screen, peach at the bottom.
const Color kBackgroundTop{0.984f, 0.937f, 0.890f, 1.0f};     // #FBEFE3
const Color kBackgroundBottom{0.953f, 0.863f, 0.796f, 1.0f};  // #F3DCCB
// Far behind everything, yet well within the far plane; wide enough for any
// window shape, tall enough for the gallery's orthographic view too.
constexpr float kBackdropDistance = 60.0f;
constexpr float kBackdropWidthPerHeight = 4.0f;
// How far the plain colours reach above and below the gradient, in heights of
// the gradient: a window three times narrower than a phone still sees no
// edge.
constexpr float kBackdropReach = 1.5f;

// A quad across the camera's view, its colours blending top to bottom over
// `height`, then going on plain above and below it for a taller view.
std::shared_ptr<Mesh> GradientQuad(float height) {
    auto mesh = std::make_shared<Mesh>();
    const float halfHeight = 0.5f * height;
    const float halfWidth = halfHeight * kBackdropWidthPerHeight;
    const float reach = halfHeight + kBackdropReach * height;
    const float rows[] = {-reach, -halfHeight, halfHeight, reach};
    const Color colours[] = {kBackgroundBottom, kBackgroundBottom, kBackgroundTop, kBackgroundTop};
    for (int row = 0; row < 4; ++row) {
        mesh->vertices.push_back({-halfWidth, rows[row], 0.0f});
        mesh->vertices.push_back({halfWidth, rows[row], 0.0f});
        mesh->colors.push_back(colours[row]);
        mesh->colors.push_back(colours[row]);
        const float v = (rows[row] + reach) / (2.0f * reach);
        mesh->uv.push_back({0.0f, v});
        mesh->uv.push_back({1.0f, v});
    }
    mesh->normals.assign(mesh->vertices.size(), Vector3(0.0f, 0.0f, -1.0f));
    // Each band clockwise seen from the camera, which looks along +z.
    for (int band = 0; band < 3; ++band) {
        const int low = 2 * band, high = low + 2;
        mesh->triangles.insert(mesh->triangles.end(),
                               {low, high, high + 1, low, high + 1, low + 1});
    }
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
    lens->minimumAspect = kPortraitAspect;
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
