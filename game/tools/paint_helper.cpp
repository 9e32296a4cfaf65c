#include "game/tools/paint_helper.h"

#include <algorithm>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/math/ray.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/raycast_hit.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game/balls/ball_helper.h"
#include "services/paint/paint_decal.h"
#include "services/paint/paint_sphere.h"
#include "services/paint/paintable_texture.h"

using namespace engine;

namespace game {

void PaintHelper::Awake() {
    PublishInstance();
    _PaintSphere = GetComponent<PaintSphere>();
    _PaintDecal = GetComponent<PaintDecal>();
}

Camera* PaintHelper::camera() const { return ResolveCamera(_camera.get()); }

void PaintHelper::SetCamera(Camera* given) { _camera = given; }

Transform* PaintHelper::CustomTransform() const { return customTransform.get(); }

void PaintHelper::SetCustomTransform(Transform* custom) { customTransform = custom; }

void PaintHelper::LateUpdate() {
    UpdateInput(key);
    if (!showPreview || Input::touchCount() > 0 || buttonHeld()) return;
    const Vector3 pointer = Input::mousePosition();
    if (IsOverInterface(Vector2(pointer.x, pointer.y))) return;
    PaintAt(pointer.x, pointer.y, true, 1.0f, this);
}

void PaintHelper::PaintAt(float x, float y, bool preview, float pressure, const Object* owner) {
    PaintAtHit(x, y, preview, pressure, owner);
}

PaintableTexture* PaintHelper::PaintAtHit(float x, float y, bool preview, float pressure,
                                          const Object* owner) {
    Camera* view = camera();
    if (view == nullptr) return nullptr;
    if (touchOffset != 0.0f && Input::touchCount() > 0) y += touchOffset * ScaleFactor();
    const Ray ray = view->ScreenPointToRay(Vector3(x, y, 0.0f));
    RaycastHit hit;
    if (!Physics::Raycast(ray, hit, Physics::kInfinity, layers)) return nullptr;
    PaintPoint point;
    point.position = hit.point + hit.normal * offset;
    point.rotation = PaintRotation(*view, ray.direction, hit.normal);
    point.preview = preview;
    point.priority = priority;
    point.pressure = pressure;
    point.owner = owner;
    SubmitPoint(point);
    SubmitHit(hit, point);
    return hit.collider->gameObject()->GetComponent<PaintableTexture>();
}

Quaternion PaintHelper::PaintRotation(const Camera& view, Vector3 rayDirection,
                                      Vector3 normal) const {
    const Transform* custom = customTransform.get();
    switch (rotateTo) {
        case RotationMode::FaceSurface: {
            Vector3 facing = normal;
            if (normalDirection == DirectionMode::RayDirection) facing = -rayDirection;
            if (normalDirection == DirectionMode::CameraDirection) {
                facing = -view.transform()->forward();
            }
            const Vector3 up =
                normalRelativeTo == UpMode::CameraUp ? view.transform()->up() : Vector3::up();
            return Quaternion::LookRotation(-facing, up);
        }
        case RotationMode::World:
            return Quaternion::identity();
        case RotationMode::ThisWorld:
            return transform()->rotation();
        case RotationMode::ThisLocal:
            return transform()->localRotation();
        case RotationMode::CustomWorld:
            return custom != nullptr ? custom->rotation() : Quaternion::identity();
        case RotationMode::CustomLocal:
            return custom != nullptr ? custom->localRotation() : Quaternion::identity();
    }
    return Quaternion::identity();
}

bool PaintHelper::PaintColor(Transform& ball, Color& colour) {
    if (const auto* helper = ball.gameObject()->GetComponent<BallHelper>()) {
        if (helper->_MainMesh && helper->_MainMesh->sharedMaterial()) {
            colour = helper->_MainMesh->sharedMaterial()->color;
            return true;
        }
        return false;
    }
    const auto* renderer = ball.gameObject()->GetComponentInChildren<MeshRenderer>();
    if (renderer == nullptr || !renderer->sharedMaterial()) {
        Debug::Log("No Mesh renderer found in child", ball.gameObject());
        return false;
    }
    colour = renderer->sharedMaterial()->color;
    return true;
}

float PaintHelper::SpotScale(const Transform& ball) {
    const auto* helper = ball.gameObject()->GetComponent<BallHelper>();
    return helper != nullptr ? helper->_PaintSpotScale : 1.0f;
}

void PaintHelper::SetPaintColor(const Color& colour) {
    if (_UseDecal) {
        if (_PaintDecal) _PaintDecal->color = colour;
    } else if (_PaintSphere) {
        _PaintSphere->color = colour;
    }
}

Routine PaintHelper::PaintAllBalls(std::vector<Ref<Transform>> balls) {
    Camera* view = camera();
    int counter = 0;
    std::vector<Ref<PaintableTexture>> painted;
    for (const Ref<Transform>& ball : balls) {
        if (!ball) continue;
        Color colour;
        if (PaintColor(*ball, colour)) SetPaintColor(colour);
        if (view != nullptr) {
            const Vector3 screen = view->WorldToScreenPoint(ball->position());
            // The spot is as wide as the ball's shape covers; the brush is
            // put back at once, so a stopped routine never leaves it changed.
            const float radius = _PaintSphere ? _PaintSphere->radius : 0.0f;
            if (_PaintSphere) _PaintSphere->radius = radius * SpotScale(*ball);
            PaintableTexture* hit = PaintAtHit(screen.x, screen.y, false, 1.0f, this);
            if (_PaintSphere) _PaintSphere->radius = radius;
            if (hit != nullptr && std::find(painted.begin(), painted.end(), hit) == painted.end()) {
                painted.emplace_back(hit);
            }
        }
        if (++counter % kBallsPerFrame == 0) co_await NextFrame{};
    }
    for (const Ref<PaintableTexture>& texture : painted) {
        if (texture) texture->FinishCoat();
    }
}

}  // namespace game
