#pragma once

#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/vector2.h"
#include "services/tween/sequence.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

namespace game {

// The moving hand of a hint: while the hint shows it acts out, over and
// over, the gesture the hint asks for, where the player has to make it.
//   Swipe:        the hand runs from _From to _To and starts again.
//   PressAndDrag: the hand presses at _From and holds while the ring fills,
//                 then drags to _To and lets go.
//   Drag:         the hand presses and drags to _To and back, as a tool is
//                 worked to and fro.
//   Tap:          the hand taps at _From.
// Positions are anchored positions of _Hand, which carries the hand picture
// and whatever it holds.
class HintGesture : public engine::MonoBehaviour {
public:
    enum class Kind { Swipe, PressAndDrag, Drag, Tap };

    static constexpr float kPressedScale = 0.85f;
    static constexpr float kPressSeconds = 0.15f;
    static constexpr float kHoldSeconds = 0.7f;
    static constexpr float kRestSeconds = 0.5f;

    Kind _Kind = Kind::Tap;
    engine::Ref<engine::RectTransform> _Hand;
    // Fills while the hand holds (PressAndDrag).
    engine::Ref<engine::Image> _Ring;
    engine::Vector2 _From;
    engine::Vector2 _To;
    // One stroke from _From to _To.
    float _StrokeSeconds = 1.0f;

    void OnEnable() override;
    void OnDisable() override;

private:
    void AddStrokes(Sequence& motion, engine::RectTransform* hand);

    Sequence motion_;
};

}  // namespace game
