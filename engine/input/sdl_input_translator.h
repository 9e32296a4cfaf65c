#pragma once

#include <cstdint>

#include "engine/input/key_code.h"

// Turns the window's SDL events into Input's queue. It takes the raw fields
// of the events (so this header needs no SDL) and does the conversions the
// game relies on: window coordinates (top-left origin, window units) become
// screen pixels from the bottom-left; the first finger of a touch screen is
// the left button; SDL's mouse events synthesised from touches are dropped so
// a finger is not seen twice; key repeats are dropped.
//
// The window's event pump calls, for
//   SDL_MOUSEMOTION     MouseMotion(e.motion.x, e.motion.y, e.motion.which)
//   SDL_MOUSEBUTTONDOWN MouseButton(e.button.button, true, e.button.x, e.button.y,
//                                   e.button.which)       (and UP with false)
//   SDL_FINGERDOWN      Finger(e.tfinger.fingerId, FingerAction::Down, e.tfinger.x, e.tfinger.y)
//   SDL_FINGERMOTION / SDL_FINGERUP   likewise with Move / Up
//   SDL_KEYDOWN / UP    Key(e.key.keysym.sym, pressed, e.key.repeat != 0)
//   SDL_WINDOWEVENT_FOCUS_LOST        FocusLost()
// and WindowResized(w, h) with the window's size in window units whenever it
// changes (Screen holds the drawable size in pixels, which may differ).
class SdlInputTranslator {
public:
    enum class FingerAction { Down, Move, Up };

    static void WindowResized(int windowWidth, int windowHeight);
    static void MouseMotion(int x, int y, std::uint32_t mouseId);
    // `sdlButton` as SDL numbers them: 1 left, 2 middle, 3 right.
    static void MouseButton(int sdlButton, bool pressed, int x, int y, std::uint32_t mouseId);
    // `x`, `y` normalised 0..1 over the window, as SDL reports fingers.
    static void Finger(std::int64_t fingerId, FingerAction action, float x, float y);
    static void Key(std::int32_t sdlKeycode, bool pressed, bool repeat);
    static void FocusLost();

    // KeyCode::None for keys the game does not read.
    static KeyCode KeyFromSdl(std::int32_t sdlKeycode);
    // Forgets the window size and the finger being followed.
    static void Reset();
};
