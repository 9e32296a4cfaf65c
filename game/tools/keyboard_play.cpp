/*
 * Each frame reads the keyboard and acts on two things: the colour wheel, turned directly, and the
 * cup, held through made-up touches raised by TouchManager. The hold is remembered in holding_
 * from frame to frame, so one Began is followed by Stationary touches until LetGo raises the
 * closing phase. The pause check comes first and cancels a running hold.
 */
#include "game/tools/keyboard_play.h"

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/math/vector3.h"
#include "engine/render/camera.h"
#include "game/tools/color_picker.h"
#include "game/tools/target_controller.h"
#include "game/tools/touch_manager.h"
#include "game/ui/gui_manager.h"

using namespace engine;

namespace game {

namespace {

constexpr int kNumberKeys = 9;

bool GamePaused() {
    const GUIManager* menu = GUIManager::Instance.get();
    return menu != nullptr && menu->IsPaused();
}

KeyCode NumberKey(int number) {
    // Relies on the digit key codes following one another from Alpha0, so number 3 gives Alpha0 +
    // 3.
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + number);
}

}  // namespace

void KeyboardPlay::Update() {
    if (GamePaused()) {
        LetGo(TouchPhase::Canceled);
        return;
    }
    TurnWheel();
    HoldCup();
}

void KeyboardPlay::TurnWheel() {
    ColorPicker* wheel = _ColorPicker.get();
    if (wheel == nullptr || !wheel->isActiveAndEnabled()) return;
    for (int number = 1; number <= kNumberKeys; ++number) {
        // Keys count from 1 and slots from 0: key 1 turns to slot 0, key 9 to slot 8.
        if (Input::GetKeyDown(NumberKey(number))) wheel->TurnToSlot(number - 1);
    }
    if (Input::GetKeyDown(KeyCode::RightArrow)) wheel->TurnBySlots(1);
    if (Input::GetKeyDown(KeyCode::LeftArrow)) wheel->TurnBySlots(-1);
}

void KeyboardPlay::HoldCup() {
    // The mouse's own touches are on the screen: the key's finger steps
    // aside without a word, so the two never mix.
    if (Input::touchCount() > 0) {
        holding_ = false;
        return;
    }
    if (!holding_) {
        // GetKeyDown answers only on the frame of the press, so after a real touch has taken over,
        // Space must be pressed again to start a new hold.
        if (Input::GetKeyDown(KeyCode::Space) && CupCanBeHeld()) {
            holding_ = true;
            Touch(TouchPhase::Began);
        }
        return;
    }
    // A cup that is disabled or loses its _Move ends the hold just as releasing Space does.
    if (!Input::GetKey(KeyCode::Space) || !CupCanBeHeld()) {
        LetGo(TouchPhase::Ended);
        return;
    }
    Touch(TouchPhase::Stationary);
}

void KeyboardPlay::LetGo(TouchPhase phase) {
    if (!holding_) return;
    // Cleared before the touch is raised, so IsHoldingCup is already false for whoever handles the
    // last phase.
    holding_ = false;
    Touch(phase);
}

bool KeyboardPlay::CupCanBeHeld() const {
    return _Cup && _Cup->isActiveAndEnabled() && _Cup->_Move && Camera::main() != nullptr;
}

void KeyboardPlay::Touch(TouchPhase phase) {
    const Camera* camera = Camera::main();
    if (!_Cup || camera == nullptr) return;
    // Worked out again for each touch, so the finger stays on the cup if the cup or the camera
    // moves.
    const Vector3 spot = camera->WorldToScreenPoint(_Cup->transform()->position());
    engine::Touch touch;
    touch.position = Vector2(spot.x, spot.y);
    touch.phase = phase;
    TouchManager::RaiseFor({touch});
}

}  // namespace game
