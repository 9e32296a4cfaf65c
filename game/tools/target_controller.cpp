#include "game/tools/target_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "game/balls/helper_script.h"
#include "game/tools/touch_manager.h"
#include "game/ui/screen_manager.h"

using namespace engine;

namespace game {

void TargetController::Awake() {
    cam = Camera::main();
    startingPos = transform()->position();
    CollectFakeBalls();
    KeepMeshInSight();
}

void TargetController::LateUpdate() { KeepMeshInSight(); }

// A camera straight above or below the spot's height has no line of sight
// to slide along: the mesh then stands straight above.
Vector3 TargetController::InSight(Vector3 spot, Vector3 eye, float height) {
    const float rise = eye.y - spot.y;
    if (rise <= height) return Vector3(0.0f, height, 0.0f);
    const float share = height / rise;
    return Vector3((eye.x - spot.x) * share, height, (eye.z - spot.z) * share);
}

void TargetController::KeepMeshInSight() {
    if (!_MeshRenderer) return;
    if (!cam) cam = Camera::main();
    const Vector3 eye = cam ? cam->transform()->position() : transform()->position();
    _MeshRenderer->transform()->SetLocalPosition(
        InSight(transform()->position(), eye, _SightHeight));
}

void TargetController::CollectFakeBalls() {
    _FakeBalls.clear();
    if (!_FillItemParent) return;
    for (MeshRenderer* ball :
         _FillItemParent->gameObject()->GetComponentsInChildren<MeshRenderer>(true)) {
        _FakeBalls.emplace_back(ball);
    }
}

void TargetController::OnEnable() {
    TouchManager::OnTouchDown.Add(this, &TargetController::OnTouchDown);
    TouchManager::OnTouchUp.Add(this, &TargetController::OnTouchUp);
    TouchManager::OnTouchDrag.Add(this, &TargetController::OnTouchDrag);
    TouchManager::OnTouch.Add(this, &TargetController::OnTouch);
}

void TargetController::OnDisable() {
    TouchManager::OnTouchDown.Remove(this, &TargetController::OnTouchDown);
    TouchManager::OnTouchUp.Remove(this, &TargetController::OnTouchUp);
    TouchManager::OnTouchDrag.Remove(this, &TargetController::OnTouchDrag);
    TouchManager::OnTouch.Remove(this, &TargetController::OnTouch);
}

Vector3 TargetController::FingerWorldPoint(Vector3 pos) const {
    if (!cam) return transform()->position();
    const float depth = cam->transform()->position().y - transform()->position().y;
    return cam->ScreenToWorldPoint(Vector3(pos.x, pos.y, depth));
}

void TargetController::OnTouchDown(Vector3 pos) {
    // Where the touch is, not where the mouse is: the keyboard holds the cup
    // at its own spot wherever the mouse rests.
    if (HelperScript::IsPointOverUIObject(pos)) return;
    if (inputOnAnObject || !gameObject()->activeInHierarchy() || !_Move) return;
    _Dragging = true;
    const Vector3 finger = FingerWorldPoint(pos);
    const Vector3 cup = transform()->position();
    offset = Vector3(cup.x - finger.x, 0.0f, cup.z - finger.z);
}

// The cup goes where the finger asks, even past a bound; the offset keeps
// the excess, so the next step brings it back onto the bound.
void TargetController::OnTouchDrag(Vector3 pos) {
    if (!gameObject()->activeInHierarchy() || !_Dragging) return;
    const Vector3 finger = FingerWorldPoint(pos);
    const float wantedX = finger.x + offset.x;
    const float wantedZ = finger.z + offset.z;
    float clampedX = wantedX;
    float clampedZ = wantedZ;
    if (const ScreenManager* screen = ScreenManager::Instance.get()) {
        clampedX = Mathf::Clamp(wantedX, screen->_XConstraint.min, screen->_XConstraint.max);
        clampedZ = Mathf::Clamp(wantedZ, screen->_ZConstraint.min, screen->_ZConstraint.max);
    }
    offset.x -= wantedX - clampedX;
    offset.z -= wantedZ - clampedZ;
    transform()->SetPosition(Vector3(wantedX, transform()->position().y, wantedZ));
}

void TargetController::OnTouchUp(Vector3 /*pos*/) { _Dragging = false; }

void TargetController::OnTouch(Vector3 /*pos*/) {
    if (_Dragging) OnPourHeld.Invoke();
}

void TargetController::ChangeDropItem(const GameObject* fillItem) {
    for (const FillItemInCup& entry : _FillItemsInCup) {
        if (entry._FillItem.get() != fillItem || fillItem == nullptr) continue;
        if (_LastItemsInCup) _LastItemsInCup->SetActive(false);
        _LastItemsInCup = entry._ItemsInCup;
        if (_LastItemsInCup) _LastItemsInCup->SetActive(true);
        return;
    }
}

void TargetController::UpdateVisual(Color colour) {
    if (_FakeBalls.empty()) CollectFakeBalls();
    for (const Ref<MeshRenderer>& ball : _FakeBalls) {
        Material* own = ball ? ball->material() : nullptr;
        if (own != nullptr) own->color = colour;
    }
    for (SpriteRenderer* sprite : gameObject()->GetComponentsInChildren<SpriteRenderer>()) {
        sprite->color = colour;
        break;
    }
}

void TargetController::OnLevelReset() {
    transform()->SetPosition(startingPos);
    _Move = false;
    _Dragging = false;
}

}  // namespace game
