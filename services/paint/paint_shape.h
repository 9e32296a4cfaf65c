#pragma once

#include "engine/math/bounds.h"
#include "engine/math/vector3.h"

using namespace engine;

// The part of space one spot covers: a box around it (to pick the triangles
// worth rasterising) and the brush strength at a point of the surface.
class PaintShape {
public:
    virtual ~PaintShape() = default;
    virtual Bounds reach() const = 0;
    // 0..1 at a world point of a triangle whose front faces `normal`.
    virtual float StrengthAt(const Vector3& world, const Vector3& normal) const = 0;
};
