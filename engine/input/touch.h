#pragma once

#include "engine/math/vector2.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen, in pixels from the bottom-left corner.
struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;
    float deltaTime = 0.0f;
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;
};

}  // namespace engine
