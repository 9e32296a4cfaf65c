#include "game/tools/deformer_controller.h"

#include <algorithm>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game/balls/ball_helper.h"
#include "game/balls/helper_script.h"
#include "game/feedback/sound_manager.h"
#include "game/tools/tool_drag.h"
#include "game/tools/touch_manager.h"
#include "game/ui/tutorial_manager.h"

using namespace engine;

namespace game {

namespace {

constexpr float kTutorialCloseDelay = 1.0f;
// World units a second at which the melt sizzle is at its loudest and
// highest: a brisk stroke across the play rectangle.
constexpr float kBriskSpeed = 2.5f;

// The ball's visible mesh: the collider's own object when that is the mesh,
// else the mesh of the ball whose root collider it is.
Transform* VisibleMesh(Collider& collider) {
    GameObject* object = collider.gameObject();
    if (object->name == "MainMesh") return object->transform();
    const auto* helper = object->GetComponent<BallHelper>();
    if (helper != nullptr && helper->_MainMesh) return helper->_MainMesh->transform();
    return nullptr;
}

// A ball made of several solids (a star is a cluster of spheres) meets the
// tool once, through the first collider on its object: each of them would
// start and stop the sinking on its own, and a tip leaving the tool would
// pause a ball still under it.
bool SpeaksForItsObject(const Collider& collider) {
    return collider.gameObject()->GetComponent<Collider>() == &collider;
}

}  // namespace

void DeformerController::Awake() {
    PublishInstance();
    camera = Camera::main();
    BallHelper::OnMainMeshHidden.Add(this, &DeformerController::RemoveBallFromList);
}

// A sinking ball hides its mesh even after the tool was put away.
void DeformerController::OnDestroy() {
    BallHelper::OnMainMeshHidden.Remove(this, &DeformerController::RemoveBallFromList);
}

void DeformerController::SetPalette(const std::vector<std::shared_ptr<Material>>& colorMats) {
    _ColorBalls.clear();
    for (const auto& material : colorMats) {
        if (material) _ColorBalls.push_back({material->color, {}});
    }
}

void DeformerController::OnEnable() {
    TouchManager::OnTouchDown.Add(this, &DeformerController::OnTouchDown);
    TouchManager::OnTouchDrag.Add(this, &DeformerController::OnTouchDrag);
    TouchManager::OnTouchUp.Add(this, &DeformerController::OnTouchUp);
}

void DeformerController::OnDisable() {
    TouchManager::OnTouchDown.Remove(this, &DeformerController::OnTouchDown);
    TouchManager::OnTouchDrag.Remove(this, &DeformerController::OnTouchDrag);
    TouchManager::OnTouchUp.Remove(this, &DeformerController::OnTouchUp);
    // Put away in the middle of a stroke, at the finish: the sizzle ends.
    if (SoundManager::Instance) SoundManager::Instance->ToolStopped(ToolSound::Melt);
}

Vector3 DeformerController::TouchOnGround(Vector3 pos) const {
    return ToolDrag::GroundPoint(camera.get(), pos, transform()->position().y);
}

void DeformerController::OnTouchDown(Vector3 pos) {
    if (HelperScript::IsPointerOverUIObject()) return;
    Invoke([this] { CompleteMeltInstructionTutorial(); }, kTutorialCloseDelay,
           "CompleteMeltInstructionTutorial");
    _Dragging = true;
    startTouchPos = TouchOnGround(pos);
    startTransformPos = transform()->position();
    lastFramePosition = startTransformPos;
}

void DeformerController::OnTouchDrag(Vector3 pos) {
    if (!_Dragging) return;
    transform()->SetPosition(
        ToolDrag::Follow(startTransformPos, startTouchPos, TouchOnGround(pos), _SlowSpeed));
    if (SoundManager::Instance) SoundManager::Instance->PlayVibration(HapticType::LightImpact);
}

void DeformerController::OnTouchUp(Vector3 /*pos*/) {
    _Dragging = false;
    if (SoundManager::Instance) SoundManager::Instance->ToolStopped(ToolSound::Melt);
}

void DeformerController::ReportWork() {
    const Vector3 at = transform()->position();
    const float dt = Time::deltaTime();
    const float speed = dt > 0.0f ? (at - lastFramePosition).magnitude() / dt : 0.0f;
    lastFramePosition = at;
    if (SoundManager::Instance) {
        SoundManager::Instance->ToolWorking(ToolSound::Melt, speed / kBriskSpeed);
    }
}

void DeformerController::Update() {
    if (_Dragging) ReportWork();
    ToolDrag::SetEffectsActive(_Particles, _Dragging);
    const bool melting = _Dragging && HasActiveBall();
    if (melting && SoundManager::Instance) {
        SoundManager::Instance->Vibrate(HapticType::LightImpact);
    }
    ToolDrag::SetEffectsActive(_MeltParticles, melting);
}

void DeformerController::OnTriggerEnter(Collider* other) {
    if (!other->CompareTag("Ball") || !SpeaksForItsObject(*other)) return;
    Transform* mesh = VisibleMesh(*other);
    if (mesh != nullptr && std::find(_Balls.begin(), _Balls.end(), mesh) == _Balls.end()) {
        _Balls.emplace_back(mesh);
    }
    AddColorBall(other->transform());
    if (!_Dragging) return;
    // The ball's own collider or its detection collider below it.
    if (auto* ball = other->gameObject()->GetComponentInParent<BallHelper>()) {
        ball->OnMeltToolEnter();
    }
}

void DeformerController::OnTriggerExit(Collider* other) {
    if (!other->CompareTag("Ball") || !SpeaksForItsObject(*other)) return;
    if (Transform* mesh = VisibleMesh(*other)) RemoveBallFromList(mesh);
    RemoveColorBall(other->transform());
    if (!_Dragging) return;
    if (auto* ball = other->gameObject()->GetComponentInParent<BallHelper>()) {
        ball->OnMeltToolExit();
    }
}

void DeformerController::RemoveBallFromList(Transform* bl) {
    const auto found = std::find(_Balls.begin(), _Balls.end(), bl);
    if (found != _Balls.end()) _Balls.erase(found);
}

bool DeformerController::HasActiveBall() const {
    return std::any_of(_Balls.begin(), _Balls.end(), [](const Ref<Transform>& ball) {
        return ball && ball->gameObject()->activeInHierarchy();
    });
}

void DeformerController::CompleteMeltInstructionTutorial() {
    if (TutorialManager::Instance) TutorialManager::Instance->CompleteMeltInstructionTutorial();
}

void DeformerController::AddColorBall(Transform* ball) {
    Color colour;
    if (!ToolDrag::BallColour(ball, colour)) return;
    const auto group =
        std::find_if(_ColorBalls.begin(), _ColorBalls.end(),
                     [&](const ColorBalls& g) { return HelperScript::ColorsEqual(g.col, colour); });
    if (group == _ColorBalls.end()) return;
    group->_Balls.emplace_back(ball);
    RemoveDisabledBalls();
    SetMajorityColor();
}

void DeformerController::RemoveColorBall(Transform* ball) {
    Color colour;
    const bool coloured = ToolDrag::BallColour(ball, colour);
    const auto group = std::find_if(
        _ColorBalls.begin(), _ColorBalls.end(),
        [&](const ColorBalls& g) { return coloured && HelperScript::ColorsEqual(g.col, colour); });
    if (group == _ColorBalls.end()) {
        Debug::Log("Couldn't Find : " + ball->gameObject()->name, ball->gameObject());
        return;
    }
    const auto found = std::find(group->_Balls.begin(), group->_Balls.end(), ball);
    if (found != group->_Balls.end()) group->_Balls.erase(found);
}

void DeformerController::RemoveDisabledBalls() {
    for (ColorBalls& group : _ColorBalls) {
        std::erase_if(group._Balls, [](const Ref<Transform>& ball) {
            return !ball || !ball->gameObject()->activeInHierarchy();
        });
    }
}

void DeformerController::SetMajorityColor() {
    if (_ColorBalls.empty()) return;
    // Strictly more to take over: a tie stays with the earlier palette colour.
    std::size_t best = 0;
    for (std::size_t i = 1; i < _ColorBalls.size(); ++i) {
        if (_ColorBalls[i]._Balls.size() > _ColorBalls[best]._Balls.size()) best = i;
    }
    ChangeColor(_ColorBalls[best].col);
}

void DeformerController::ChangeColor(Color col) { ToolDrag::Tint(_Particles, col); }

void DeformerController::OnLevelReset() {
    transform()->SetPosition(startPos);
    ToolDrag::SetEffectsActive(_Particles, false);
    ToolDrag::SetEffectsActive(_MeltParticles, false);
    _Balls.clear();
    for (ColorBalls& group : _ColorBalls) group._Balls.clear();
}

}  // namespace game
