#pragma once

#include "engine/math/vector3.h"

namespace engine {

// An axis-aligned box, kept as its centre and half-size.
struct Bounds {
    Vector3 center;
    Vector3 extents;

    constexpr Bounds() = default;
    // Takes the full size, not the half-size.
    constexpr Bounds(Vector3 center, Vector3 size) : center(center), extents(size * 0.5f) {}

    constexpr Vector3 size() const { return extents * 2.0f; }
    constexpr Vector3 min() const { return center - extents; }
    constexpr Vector3 max() const { return center + extents; }
    void SetMinMax(Vector3 min, Vector3 max);

    // Grows just enough to hold the point or box.
    void Encapsulate(Vector3 point);
    void Encapsulate(const Bounds& other);
    // Grows the size (not the half-size) by amount on every axis.
    void Expand(float amount);
    void Expand(Vector3 amount);

    // Points on the surface count as inside; boxes that only touch intersect.
    bool Contains(Vector3 point) const;
    bool Intersects(const Bounds& other) const;
    // The point itself when inside, else the nearest point on the surface.
    Vector3 ClosestPoint(Vector3 point) const;
};

}  // namespace engine
