#pragma once

#include "engine/math/bounds.h"
#include "engine/math/vector3.h"

// The part of space one spot covers: a box around it (to pick the triangles
// worth rasterising) and the brush strength at a point of the surface.
class PaintShape {
public:
    virtual ~PaintShape() = default;
    virtual engine::Bounds reach() const = 0;
    // 0..1 at a world point of a triangle whose front faces `normal`.
    virtual float StrengthAt(const engine::Vector3& world, const engine::Vector3& normal) const = 0;
};
