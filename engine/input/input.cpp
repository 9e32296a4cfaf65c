#include "engine/input/input.h"

#include <array>
#include <cmath>
#include <deque>
#include <string>

#include "engine/core/debug.h"
#include "engine/core/player_loop.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/input/input_injector.h"

namespace engine {

namespace {

constexpr int kButtonCount = 3;
constexpr int kKeyCount = static_cast<int>(KeyCode::Count);

struct RawEvent {
    enum class Kind { Move, Button, Key, Cancel, Scroll };
    Kind kind = Kind::Move;
    Vector2 position;
    int code = 0;
    bool pressed = false;
};

// Which buttons and keys changed during one Sample: a second change of the
// same one waits for the next frame.
struct FrameChanges {
    std::array<bool, kButtonCount> buttons{};
    std::array<bool, kKeyCount> keys{};
};

struct InputState {
    std::deque<RawEvent> queue;
    Vector2 pointer;
    std::array<bool, kButtonCount> buttons{};
    std::array<bool, kButtonCount> buttonsDown{};
    std::array<bool, kButtonCount> buttonsUp{};
    std::array<bool, kKeyCount> keys{};
    std::array<bool, kKeyCount> keysDown{};
    std::array<bool, kKeyCount> keysUp{};
    bool canceledThisFrame = false;
    Vector2 scroll;
    bool hasTouch = false;
    Touch touch;
    float touchChangedAt = 0.0f;
};

InputState& State() {
    static InputState state;
    return state;
}

bool IsFinite(Vector2 position) { return std::isfinite(position.x) && std::isfinite(position.y); }

bool ValidButton(int button) { return button >= 0 && button < kButtonCount; }

int KeyIndex(KeyCode key) { return static_cast<int>(key); }

// KeyCode::None is index 0 and not a key.
bool ValidKey(KeyCode key) { return KeyIndex(key) > 0 && KeyIndex(key) < kKeyCount; }

void Enqueue(const RawEvent& event) {
    Input::Install();
    State().queue.push_back(event);
}

bool WaitsForNextFrame(const RawEvent& event, const FrameChanges& changes) {
    switch (event.kind) {
        case RawEvent::Kind::Button:
            return changes.buttons[event.code];
        case RawEvent::Kind::Key:
            return changes.keys[event.code];
        case RawEvent::Kind::Cancel:
            return changes.buttons[0];
        case RawEvent::Kind::Move:
        case RawEvent::Kind::Scroll:
            return false;
    }
    return false;
}

void SetButton(int button, bool pressed, FrameChanges& changes) {
    InputState& s = State();
    if (s.buttons[button] == pressed) return;
    s.buttons[button] = pressed;
    (pressed ? s.buttonsDown : s.buttonsUp)[button] = true;
    changes.buttons[button] = true;
}

void Apply(const RawEvent& event, FrameChanges& changes) {
    InputState& s = State();
    switch (event.kind) {
        case RawEvent::Kind::Move:
            s.pointer = event.position;
            break;
        case RawEvent::Kind::Scroll:
            s.scroll = s.scroll + event.position;
            break;
        case RawEvent::Kind::Button:
            s.pointer = event.position;
            SetButton(event.code, event.pressed, changes);
            break;
        case RawEvent::Kind::Key:
            if (s.keys[event.code] == event.pressed) break;
            s.keys[event.code] = event.pressed;
            (event.pressed ? s.keysDown : s.keysUp)[event.code] = true;
            changes.keys[event.code] = true;
            break;
        case RawEvent::Kind::Cancel:
            // A cancelled finger is lifted for good: the later physical
            // release must not end a touch a second time.
            if (!s.buttons[0]) break;
            SetButton(0, false, changes);
            s.canceledThisFrame = true;
            break;
    }
}

void ClearFrameEdges() {
    InputState& s = State();
    s.buttonsDown.fill(false);
    s.buttonsUp.fill(false);
    s.keysDown.fill(false);
    s.keysUp.fill(false);
    s.canceledThisFrame = false;
    s.scroll = Vector2::zero();
}

void ApplyQueuedEvents() {
    InputState& s = State();
    FrameChanges changes;
    while (!s.queue.empty() && !WaitsForNextFrame(s.queue.front(), changes)) {
        Apply(s.queue.front(), changes);
        s.queue.pop_front();
    }
}

void BeginTouch() {
    InputState& s = State();
    s.hasTouch = true;
    s.touch = Touch{};
    s.touch.position = s.pointer;
    s.touch.phase = TouchPhase::Began;
    s.touchChangedAt = Time::unscaledTime();
}

TouchPhase NextPhase(Vector2 delta) {
    const InputState& s = State();
    if (s.canceledThisFrame) return TouchPhase::Canceled;
    if (s.buttonsUp[0]) return TouchPhase::Ended;
    return delta == Vector2::zero() ? TouchPhase::Stationary : TouchPhase::Moved;
}

void ContinueTouch() {
    InputState& s = State();
    const Vector2 delta = s.pointer - s.touch.position;
    const TouchPhase phase = NextPhase(delta);
    const float now = Time::unscaledTime();
    s.touch.phase = phase;
    s.touch.deltaPosition = delta;
    s.touch.position = s.pointer;
    s.touch.deltaTime = now - s.touchChangedAt;
    if (phase != TouchPhase::Stationary) s.touchChangedAt = now;
}

void UpdateTouch() {
    InputState& s = State();
    const bool finished =
        s.touch.phase == TouchPhase::Ended || s.touch.phase == TouchPhase::Canceled;
    if (s.hasTouch && finished) s.hasTouch = false;
    if (s.buttonsDown[0]) {
        BeginTouch();
    } else if (s.hasTouch) {
        ContinueTouch();
    }
}

}  // namespace

int Input::touchCount() { return State().hasTouch ? 1 : 0; }

Touch Input::GetTouch(int index) {
    if (index != 0 || !State().hasTouch) {
        Debug::LogError("Input::GetTouch: no touch at index " + std::to_string(index));
        return Touch{};
    }
    return State().touch;
}

Vector3 Input::mousePosition() {
    const Vector2 pointer = State().pointer;
    return {pointer.x, pointer.y, 0.0f};
}

bool Input::GetMouseButton(int button) { return ValidButton(button) && State().buttons[button]; }
bool Input::GetMouseButtonDown(int button) {
    return ValidButton(button) && State().buttonsDown[button];
}
bool Input::GetMouseButtonUp(int button) {
    return ValidButton(button) && State().buttonsUp[button];
}
bool Input::GetKey(KeyCode key) { return ValidKey(key) && State().keys[KeyIndex(key)]; }
bool Input::GetKeyDown(KeyCode key) { return ValidKey(key) && State().keysDown[KeyIndex(key)]; }
bool Input::GetKeyUp(KeyCode key) { return ValidKey(key) && State().keysUp[KeyIndex(key)]; }

Vector2 Input::mouseScrollDelta() { return State().scroll; }

bool Input::anyKeyDown() {
    const InputState& s = State();
    for (bool down : s.keysDown)
        if (down) return true;
    for (bool down : s.buttonsDown)
        if (down) return true;
    return false;
}

void Input::QueueMouseMove(Vector2 position) {
    if (!IsFinite(position)) {
        Debug::LogError("Input: ignored a pointer move to a position that is not a number");
        return;
    }
    Enqueue({RawEvent::Kind::Move, position, 0, false});
}

void Input::QueueMouseButton(int button, bool pressed, Vector2 position) {
    if (!ValidButton(button) || !IsFinite(position)) {
        Debug::LogError("Input: ignored mouse button " + std::to_string(button) +
                        " (only 0-2 with a finite position are read)");
        return;
    }
    Enqueue({RawEvent::Kind::Button, position, button, pressed});
}

void Input::QueueKey(KeyCode key, bool pressed) {
    if (!ValidKey(key)) {
        Debug::LogError("Input: ignored a key event without a known key");
        return;
    }
    Enqueue({RawEvent::Kind::Key, {}, KeyIndex(key), pressed});
}

void Input::QueueScroll(Vector2 delta) {
    if (!IsFinite(delta)) {
        Debug::LogError("Input: ignored a wheel turn that is not a number");
        return;
    }
    Enqueue({RawEvent::Kind::Scroll, delta, 0, false});
}

void Input::QueueCancel() { Enqueue({RawEvent::Kind::Cancel, {}, 0, false}); }

void Input::Sample() {
    InputInjector::PlayNextFrame();
    ClearFrameEdges();
    ApplyQueuedEvents();
    UpdateTouch();
}

void Input::Reset() {
    State() = InputState{};
    InputInjector::Clear();
}

void Input::Install() {
    PlayerLoop::SetHook(PlayerLoop::Phase::Input, "input", &Input::Sample);
    Runtime::SetResetHook("input", &Input::Reset);
}

}  // namespace engine
