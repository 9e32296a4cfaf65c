#include "engine/input/input_injector.h"

#include <algorithm>
#include <deque>
#include <vector>

#include "engine/input/input.h"

namespace engine {

namespace {

struct ScriptEvent {
    enum class Kind { Press, Move, Release, Cancel, KeyDown, KeyUp };
    Kind kind = Kind::Move;
    Vector2 position;
    KeyCode key = KeyCode::None;
};

using ScriptFrame = std::vector<ScriptEvent>;

struct InjectorState {
    std::deque<ScriptFrame> timeline;
    // Where the script has put the pointer by the end of its timeline.
    Vector2 cursor;
};

InjectorState& State() {
    static InjectorState state;
    return state;
}

// A script that starts from nothing continues from the real pointer.
Vector2 ScriptCursor() {
    InjectorState& s = State();
    if (s.timeline.empty()) s.cursor = Vector2(Input::mousePosition());
    return s.cursor;
}

void AppendFrame(ScriptFrame frame) {
    Input::Install();
    State().timeline.push_back(std::move(frame));
}

void AppendPointerFrame(ScriptEvent::Kind kind, Vector2 position) {
    ScriptCursor();
    State().cursor = position;
    AppendFrame({ScriptEvent{kind, position, KeyCode::None}});
}

void Queue(const ScriptEvent& event) {
    switch (event.kind) {
        case ScriptEvent::Kind::Press:
            Input::QueueMouseButton(0, true, event.position);
            break;
        case ScriptEvent::Kind::Move:
            Input::QueueMouseMove(event.position);
            break;
        case ScriptEvent::Kind::Release:
            Input::QueueMouseButton(0, false, event.position);
            break;
        case ScriptEvent::Kind::Cancel:
            Input::QueueCancel();
            break;
        case ScriptEvent::Kind::KeyDown:
            Input::QueueKey(event.key, true);
            break;
        case ScriptEvent::Kind::KeyUp:
            Input::QueueKey(event.key, false);
            break;
    }
}

}  // namespace

void InputInjector::Tap(Vector2 position) {
    Press(position);
    Release();
}

void InputInjector::Press(Vector2 position) {
    AppendPointerFrame(ScriptEvent::Kind::Press, position);
}

void InputInjector::MoveTo(Vector2 position, int frames) {
    const Vector2 from = ScriptCursor();
    const int steps = std::max(1, frames);
    for (int step = 1; step <= steps; ++step) {
        const float t = static_cast<float>(step) / static_cast<float>(steps);
        AppendPointerFrame(ScriptEvent::Kind::Move, Vector2::LerpUnclamped(from, position, t));
    }
}

void InputInjector::Release() { AppendPointerFrame(ScriptEvent::Kind::Release, ScriptCursor()); }

void InputInjector::Drag(Vector2 from, Vector2 to, int frames) {
    Press(from);
    MoveTo(to, frames);
    Release();
}

void InputInjector::Cancel() {
    ScriptCursor();
    AppendFrame({ScriptEvent{ScriptEvent::Kind::Cancel, {}, KeyCode::None}});
}

void InputInjector::PressKey(KeyCode key) {
    ScriptCursor();
    AppendFrame({ScriptEvent{ScriptEvent::Kind::KeyDown, {}, key}});
    AppendFrame({ScriptEvent{ScriptEvent::Kind::KeyUp, {}, key}});
}

void InputInjector::Wait(int frames) {
    ScriptCursor();
    for (int i = 0; i < frames; ++i) AppendFrame({});
}

bool InputInjector::idle() { return State().timeline.empty(); }

int InputInjector::pendingFrames() { return static_cast<int>(State().timeline.size()); }

void InputInjector::Clear() { State().timeline.clear(); }

void InputInjector::PlayNextFrame() {
    InjectorState& s = State();
    if (s.timeline.empty()) return;
    const ScriptFrame frame = std::move(s.timeline.front());
    s.timeline.pop_front();
    for (const ScriptEvent& event : frame) Queue(event);
}

}  // namespace engine
