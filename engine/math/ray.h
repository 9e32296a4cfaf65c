#pragma once

#include "engine/math/vector3.h"

namespace engine {

// A half-line, such as the one from the camera through a touch.
struct Ray {
    Vector3 origin;
    Vector3 direction = Vector3::forward();

    constexpr Ray() = default;
    // Direction is stored normalised, so GetPoint distances are in world units.
    Ray(Vector3 origin, Vector3 direction);

    constexpr Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
