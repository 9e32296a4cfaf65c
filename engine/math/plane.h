#pragma once

#include "engine/math/ray.h"
#include "engine/math/vector3.h"

namespace engine {

// The points p where Dot(normal, p) + distance == 0, e.g. the ground a touch
// is projected onto. The normal side is the positive side.
struct Plane {
    Vector3 normal = Vector3::up();
    float distance = 0.0f;

    // Defaults to the ground through the origin.
    constexpr Plane() = default;
    // The normal is stored normalised.
    Plane(Vector3 normal, float distance) : normal(normal.normalized()), distance(distance) {}
    Plane(Vector3 normal, Vector3 pointOnPlane);
    // Through three points, facing the side from which a, b, c run clockwise.
    Plane(Vector3 a, Vector3 b, Vector3 c);

    // Signed: positive on the normal side.
    constexpr float GetDistanceToPoint(Vector3 point) const {
        return Vector3::Dot(normal, point) + distance;
    }
    constexpr bool GetSide(Vector3 point) const { return GetDistanceToPoint(point) > 0.0f; }

    // True when the ray hits the plane ahead of its origin; enter is then the
    // distance along the ray. A hit behind the origin returns false with a
    // negative enter; a ray parallel to the plane returns false with enter 0.
    bool Raycast(const Ray& ray, float& enter) const;
};

}  // namespace engine
