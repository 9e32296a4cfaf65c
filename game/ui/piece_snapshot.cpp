#include "game/ui/piece_snapshot.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/null_safe.h"
#include "engine/core/transform.h"
#include "engine/math/bounds.h"
#include "engine/math/quaternion.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/sprite.h"
#include "engine/render/texture2d.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"

using namespace engine;

namespace game {

namespace {

constexpr int kSamples = 4;
// The camera stands this far above the piece's top; its far plane ends just
// under the piece, so nothing below it (the backdrop, the table) is drawn.
constexpr float kStandOff = 2.0f;
constexpr float kDepthSlack = 0.05f;

std::optional<Bounds> DrawnBounds(Transform* piece) {
    std::optional<Bounds> all;
    for (const MeshRenderer* part : piece->GetComponentsInChildren<MeshRenderer>()) {
        if (!part->enabled()) continue;
        if (all) {
            all->Encapsulate(part->bounds());
        } else {
            all = part->bounds();
        }
    }
    return all;
}

// Everything that draws into the screen except `keep`, switched off for one
// offscreen picture and back on after it: the other cameras and the
// interface over them.
class DrawingPaused {
public:
    explicit DrawingPaused(const Camera* keep) {
        for (Camera* camera : Camera::allCameras()) {
            if (camera != keep) cameras_.emplace_back(camera);
        }
        for (Canvas* canvas : Canvas::RootCanvases()) canvases_.emplace_back(canvas);
        for (const Ref<Camera>& camera : cameras_) camera->SetEnabled(false);
        for (const Ref<Canvas>& canvas : canvases_) canvas->SetEnabled(false);
    }
    ~DrawingPaused() {
        for (const Ref<Camera>& camera : cameras_) {
            if (camera) camera->SetEnabled(true);
        }
        for (const Ref<Canvas>& canvas : canvases_) {
            if (canvas) canvas->SetEnabled(true);
        }
    }
    DrawingPaused(const DrawingPaused&) = delete;
    DrawingPaused& operator=(const DrawingPaused&) = delete;

private:
    std::vector<Ref<Camera>> cameras_;
    std::vector<Ref<Canvas>> canvases_;
};

// A camera looking down the piece's up axis at the middle of `box`, the
// piece's far edge at the top of the picture as the player saw it.
Camera* FaceOnCamera(const Transform& piece, const Bounds& box, float margin, Color ground) {
    const Vector3 up = piece.rotation() * Vector3::up();
    const Vector3 ahead = piece.rotation() * Vector3::forward();
    const float reach = box.extents.magnitude();
    GameObject* object = GameObject::Create("PieceSnapshotCamera");
    object->transform()->SetPosition(box.center + up * (reach + kStandOff));
    object->transform()->SetRotation(Quaternion::LookRotation(-up, ahead));
    auto* camera = object->AddComponent<Camera>();
    camera->orthographic = true;
    camera->orthographicSize = std::max(box.extents.x, box.extents.z) * (1.0f + margin);
    camera->nearClipPlane = kStandOff * 0.5f;
    camera->farClipPlane = 2.0f * reach + kStandOff + kDepthSlack;
    camera->backgroundColor = ground;
    return camera;
}

}  // namespace

bool PieceSnapshot::Take(Transform* piece) {
    taken_ = false;
    if (!_Picture) return false;
    _Picture->gameObject()->SetActive(false);
    if (piece == nullptr || RenderPipeline::backend() != RenderPipeline::Backend::OpenGL) {
        return false;
    }
    const std::optional<Bounds> box = DrawnBounds(piece);
    if (!box) return false;
    Camera* camera = FaceOnCamera(*piece, *box, _Margin, _Ground);
    std::vector<Color32> pixels;
    bool drawn = false;
    {
        const DrawingPaused others(camera);
        drawn = RenderPipeline::RenderOffscreen(_Resolution, _Resolution, pixels, kSamples);
    }
    Object::DestroyImmediate(camera->gameObject());
    if (!drawn) return false;
    auto texture = std::make_shared<Texture2D>(_Resolution, _Resolution);
    texture->mutablePixels() = std::move(pixels);
    texture->Apply();
    _Picture->sprite = Sprite::Create(std::move(texture));
    _Picture->gameObject()->SetActive(true);
    taken_ = true;
    return true;
}

}  // namespace game
