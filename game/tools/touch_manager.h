#pragma once

#include <vector>

#include "engine/core/event.h"
#include "engine/core/mono_behaviour.h"
#include "engine/input/touch.h"
#include "engine/math/vector3.h"

namespace game {

// The one finger that drives every tool: once a frame it reads the first
// touch and raises the event of its phase, then OnTouch while the finger is
// down. Tools and the level controller add their handlers when they are
// enabled and remove them when they are disabled, so a disabled tool hears
// nothing. Further fingers are ignored.
class TouchManager : public engine::MonoBehaviour {
public:
    // Handlers take the touch's screen position in pixels (x, y, 0).
    using TouchEvent = engine::Event<engine::Vector3>;

    static inline TouchEvent OnTouchDown;
    static inline TouchEvent OnTouchUp;
    static inline TouchEvent OnTouchDrag;
    static inline TouchEvent OnTouchStationary;
    static inline TouchEvent OnTouch;

    void Awake() override;
    void Update() override;

    // One frame's events for the fingers on the screen, first finger first.
    static void RaiseFor(const std::vector<engine::Touch>& touches);
};

}  // namespace game
