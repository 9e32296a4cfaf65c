#pragma once

#include <cstdint>

#include "engine/input/key_code.h"
#include "engine/math/vector2.h"

namespace engine {

// Turns the window's events into Input's queue. It takes plain values (so it
// needs neither SDL nor the window) and applies the rules the game relies
// on: the first finger on a touch screen is the left button and other
// fingers are ignored; SDL's mouse events made up from touches are dropped so
// a finger is not seen twice; key repeats are dropped; keys the game does not
// read are dropped. Positions are screen pixels from the bottom-left corner,
// as the window reports them (WindowEvent in engine/render/window.h), so the
// window's handler is a plain switch:
//   MouseMove            MouseMove({e.x, e.y}, e.fromTouch)
//   MouseDown / MouseUp  MouseButton(e.button, down, {e.x, e.y}, e.fromTouch)
//   FingerDown/Move/Up   Finger(e.finger, action, {e.x, e.y})
//   KeyDown / KeyUp      Key(e.key, down, e.repeat)
//   FocusLost            FocusLost()
class SdlInputTranslator {
public:
    enum class FingerAction { Down, Move, Up };

    static void MouseMove(Vector2 position, bool fromTouch);
    // `button` as Input numbers them: 0 left, 1 right, 2 middle; others are
    // dropped.
    static void MouseButton(int button, bool pressed, Vector2 position, bool fromTouch);
    static void Finger(std::int64_t fingerId, FingerAction action, Vector2 position);
    static void Key(std::int32_t sdlKeycode, bool pressed, bool repeat);
    static void FocusLost();

    // KeyCode::None for keys the game does not read.
    static KeyCode KeyFromSdl(std::int32_t sdlKeycode);
    // Forgets the finger being followed.
    static void Reset();
};

}  // namespace engine
