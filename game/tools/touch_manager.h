#pragma once

#include "engine/core/event.h"
#include "engine/core/mono_behaviour.h"
#include "engine/math/vector3.h"

using namespace engine;

// Small form of the touch input: the phase events its subscribers add their
// handlers to; the full component, which raises them, replaces it.
class TouchManager : public MonoBehaviour {
public:
    using TouchEvent = Event<Vector3>;

    static inline TouchEvent OnTouchDown;
    static inline TouchEvent OnTouchUp;
    static inline TouchEvent OnTouchDrag;
    static inline TouchEvent OnTouchStationary;
    static inline TouchEvent OnTouch;
};
