#include "game/tools/touch_manager.h"

#include "engine/core/runtime.h"
#include "engine/input/input.h"

using namespace engine;

namespace game {

namespace {

TouchManager::TouchEvent& PhaseEvent(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            return TouchManager::OnTouchDown;
        case TouchPhase::Moved:
            return TouchManager::OnTouchDrag;
        case TouchPhase::Stationary:
            return TouchManager::OnTouchStationary;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            break;
    }
    return TouchManager::OnTouchUp;
}

}  // namespace

void TouchManager::Awake() {
    // A fresh start forgets the handlers of the objects that went with it.
    Runtime::SetResetHook("touch-events", [] {
        OnTouchDown.Clear();
        OnTouchUp.Clear();
        OnTouchDrag.Clear();
        OnTouchStationary.Clear();
        OnTouch.Clear();
    });
}

void TouchManager::Update() {
    std::vector<Touch> touches;
    for (int i = 0; i < Input::touchCount(); ++i) touches.push_back(Input::GetTouch(i));
    RaiseFor(touches);
}

void TouchManager::RaiseFor(const std::vector<Touch>& touches) {
    if (touches.empty()) return;
    const Touch& touch = touches.front();
    const Vector3 pos(touch.position.x, touch.position.y, 0.0f);
    PhaseEvent(touch.phase).Invoke(pos);
    // A lifted finger is no longer on the screen; a cancelled one still was.
    if (touch.phase != TouchPhase::Ended) OnTouch.Invoke(pos);
}

}  // namespace game
