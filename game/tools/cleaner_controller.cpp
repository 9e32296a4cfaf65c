#include "game/tools/cleaner_controller.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "game/balls/helper_script.h"
#include "game/feedback/sound_manager.h"
#include "game/tools/tool_drag.h"
#include "game/tools/touch_manager.h"
#include "game/ui/tutorial_manager.h"

using namespace engine;

namespace game {

namespace {

constexpr float kTutorialCloseDelay = 2.0f;
constexpr float kParticleEndDelay = 0.8f;

}  // namespace

void CleanerController::Awake() {
    PublishInstance();
    camera = Camera::main();
    internalRotSpeed = 0.0f;
    particleEndDelay = kParticleEndDelay;
}

void CleanerController::OnEnable() {
    TouchManager::OnTouchDown.Add(this, &CleanerController::OnTouchDown);
    TouchManager::OnTouchDrag.Add(this, &CleanerController::OnTouchDrag);
    TouchManager::OnTouchUp.Add(this, &CleanerController::OnTouchUp);
}

void CleanerController::OnDisable() {
    TouchManager::OnTouchDown.Remove(this, &CleanerController::OnTouchDown);
    TouchManager::OnTouchDrag.Remove(this, &CleanerController::OnTouchDrag);
    TouchManager::OnTouchUp.Remove(this, &CleanerController::OnTouchUp);
    if (SoundManager::Instance) SoundManager::Instance->ToolStopped(ToolSound::Fan);
}

Vector3 CleanerController::TouchOnGround(Vector3 pos) const {
    return ToolDrag::GroundPoint(camera.get(), pos, transform()->position().y);
}

void CleanerController::OnTouchDown(Vector3 pos) {
    if (HelperScript::IsPointerOverUIObject()) return;
    Invoke([this] { CompleteCleanInstructionTutorial(); }, kTutorialCloseDelay,
           "CompleteCleanInstructionTutorial");
    _Dragging = true;
    startTouchPos = TouchOnGround(pos);
    startTransformPos = transform()->position();
}

void CleanerController::OnTouchDrag(Vector3 pos) {
    if (!_Dragging) return;
    transform()->SetPosition(
        ToolDrag::Follow(startTransformPos, startTouchPos, TouchOnGround(pos), _SlowSpeed));
}

void CleanerController::OnTouchUp(Vector3 /*pos*/) { _Dragging = false; }

void CleanerController::Update() {
    const bool turning = internalRotSpeed > 0.0f;
    SpinFan();
    UpdateEffects();
    ReportFan(turning);
}

// The fan's whir rises with its spin while it is held and runs down with it
// after the release, ending when the fan stands.
void CleanerController::ReportFan(bool wasTurning) {
    SoundManager* sound = SoundManager::Instance.get();
    if (sound == nullptr) return;
    if (_Dragging || internalRotSpeed > 0.0f) {
        sound->ToolWorking(ToolSound::Fan, internalRotSpeed / _RotatingSpeed);
    } else if (wasTurning) {
        sound->ToolStopped(ToolSound::Fan);
    }
}

void CleanerController::SpinFan() {
    const float dt = Time::deltaTime();
    if (_Dragging) {
        // The last step may pass the top speed; it is not held back.
        if (internalRotSpeed < _RotatingSpeed) internalRotSpeed += _Accel * dt;
    } else if (internalRotSpeed > 0.0f) {
        internalRotSpeed = std::max(0.0f, internalRotSpeed - _Deaccel * dt);
    }
    if (_Fan) _Fan->Rotate(Vector3(0.0f, internalRotSpeed * dt, 0.0f));
}

void CleanerController::UpdateEffects() {
    if (_Balls.empty() || !_Dragging) {
        if (Time::time() - lastParticleActive >= particleEndDelay) {
            ToolDrag::SetEffectsActive(_Particles, false);
        }
        return;
    }
    lastParticleActive = Time::time();
    ToolDrag::SetEffectsActive(_Particles, true);
}

void CleanerController::FixedUpdate() {
    if (_Balls.empty() || !_Dragging) return;
    SoundManager* sound = SoundManager::Instance.get();
    if (sound != nullptr && sound->_Vibration && vib) sound->Vibrate(HapticType::MediumImpact);
    vib = !vib;
}

void CleanerController::OnTriggerEnter(Collider* other) {
    if (!other->CompareTag("Ball") || !_Dragging) return;
    Transform* ball = other->transform();
    if (std::find(_Balls.begin(), _Balls.end(), ball) != _Balls.end()) return;
    Color colour;
    const bool coloured = ToolDrag::BallColour(ball, colour);
    other->gameObject()->SetActive(false);
    _Balls.emplace_back(ball);
    StartCoroutine(RemoveBall(ball));
    if (coloured) ChangeColor(colour);
    OnBallCleaned.Invoke();
}

Routine CleanerController::RemoveBall(Ref<Transform> ball) {
    co_await WaitForSeconds{kListedTime};
    const auto found = std::find(_Balls.begin(), _Balls.end(), ball);
    if (found != _Balls.end()) _Balls.erase(found);
}

void CleanerController::ChangeColor(Color col) { ToolDrag::Tint(_Particles, col); }

void CleanerController::CompleteCleanInstructionTutorial() {
    if (TutorialManager::Instance) TutorialManager::Instance->CompleteCleanInstructionTutorial();
}

void CleanerController::OnLevelReset() {
    ToolDrag::SetEffectsActive(_Particles, false);
    _Balls.clear();
    transform()->SetPosition(startPos);
}

}  // namespace game
