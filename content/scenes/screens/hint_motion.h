#pragma once

#include "engine/math/vector2.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
}  // namespace engine

// The moving hand of a hint, written as the hint's own lists of actions: a
// `FunctionsLoop` on the hint goes round the strokes of the gesture the hint
// asks for, where the player has to make it, and an
// `AnimateTransformFunctions` beside it moves, presses and fills. Shown, the
// hint starts from its first stroke; hidden, it stops.
//   Swipe:        the hand runs from `from` to `to` and starts again.
//   PressAndDrag: the hand presses at `from` and holds while the ring fills,
//                 then drags to `to` and lets go.
//   Drag:         the hand presses and drags to `to` and back, as a tool is
//                 worked to and fro.
//   Tap:          the hand taps at `from`.
// Positions are anchored positions of the hand, which carries the hand
// picture and whatever it holds, centred in the hint.
class HintMotion {
public:
    enum class Kind { Swipe, PressAndDrag, Drag, Tap };

    static constexpr float kPressedScale = 0.85f;
    static constexpr float kPressSeconds = 0.15f;
    static constexpr float kHoldSeconds = 0.7f;
    static constexpr float kRestSeconds = 0.5f;

    struct Gesture {
        Kind kind = Kind::Tap;
        engine::RectTransform* hand = nullptr;
        // Fills while the hand holds (PressAndDrag).
        engine::Image* ring = nullptr;
        engine::Vector2 from;
        engine::Vector2 to;
        // One stroke from `from` to `to`.
        float strokeSeconds = 1.0f;
    };

    static void Write(engine::GameObject& hint, const Gesture& gesture);
};
