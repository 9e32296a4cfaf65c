#include "game/level_flow/camera_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/math/mathf.h"
#include "engine/render/camera.h"
#include "game/level_flow/event_manager.h"
#include "services/tween/tweens.h"

using namespace engine;

namespace game {

namespace {

constexpr float kSecondStepMoveTime = 1.0f;

}  // namespace

void CameraController::Awake() {
    PublishInstance();
    _Cam = Camera::main();
    // The camera on this object serves when the main one is not live yet.
    if (!_Cam) _Cam = GetComponent<Camera>();
    _OGPos = transform()->position();
    _OGRot = transform()->eulerAngles();
}

void CameraController::OnEnable() {
    EventManager::SecondStepStarted.Add(this, &CameraController::MoveToSecondStep);
}

void CameraController::OnDisable() {
    EventManager::SecondStepStarted.Remove(this, &CameraController::MoveToSecondStep);
}

void CameraController::TweenTo(Vector3 position, Vector3 euler, float duration) const {
    Tweens::Move(transform(), position, duration);
    Tweens::Rotate(transform(), euler, duration);
}

void CameraController::AnimateForStart() {
    Tweens::Move(transform(), _StartAnimPos, _StartAnimTime).SetEase(Ease::Linear);
    Tweens::Rotate(transform(), _StartAnimRot, _StartAnimTime).SetEase(Ease::Linear);
}

Routine CameraController::AnimateCamera() {
    TweenTo(_PosForLevelComplete, _RotForLevelComplete, _AnimTime);
    co_await WaitForSeconds{_AnimTime};
}

void CameraController::MoveToSecondStep() {
    Tweens::Move(transform(), _PosForLevelComplete, kSecondStepMoveTime);
}

void CameraController::ChangeProjection(bool ortho) {
    if (_Cam) _Cam->orthographic = ortho;
}

void CameraController::MatchOrthographicSize(Vector3 focus) {
    if (!_Cam) return;
    const float depth = Vector3::Dot(focus - transform()->position(), transform()->forward());
    _Cam->orthographicSize = depth * std::tan(0.5f * _Cam->fieldOfView * Mathf::Deg2Rad);
}

void CameraController::AnimateForMold() { TweenTo(_FinalMoldPos, _FinalMoldRot, _MoldAnimTime); }

void CameraController::FinalAnim() {
    TweenTo(_FinalPos, _FinalRot, _FinalAnimTime);
    if (!_Cam) return;
    Camera* lens = _Cam.get();
    Tweens::Float(lens->orthographicSize, _FinalOrthographicSize, _FinalAnimTime,
                  [lens](float size) { lens->orthographicSize = size; })
        .SetTarget(transform());
}

void CameraController::FinalFridgeShow(Vector3 pos) { TweenTo(pos, _FinalRot, _FinalAnimTime); }

float CameraController::GalleryViewX(float x) const {
    // Half the width the wall's view shows, taller views included.
    const float widthPerSize = _Cam ? _Cam->aspect() * _Cam->heightScale() : 1.0f;
    const float reach = _FinalWallHalfWidth - _FinalOrthographicSize * widthPerSize;
    if (reach <= 0.0f) return _FinalPos.x;
    return std::clamp(x, _FinalPos.x - reach, _FinalPos.x + reach);
}

void CameraController::OnLevelReset() {
    // A move still under way would carry the camera off again.
    Tweens::Kill(transform());
    transform()->SetPosition(_OGPos);
    transform()->SetEulerAngles(_OGRot);
}

}  // namespace game
