#pragma once

#include "engine/math/matrix4x4.h"
#include "engine/math/vector3.h"

namespace engine {

// Where a sphere lands on screen, worked out on the CPU with the same math as
// the impostor shaders: the exact bounding box of its outline in viewport
// pixels (y up, the origin at the viewport's corner) and a circle about the
// box's centre that lies wholly inside the outline.
struct SphereOutline {
    // False when the sphere touches or lies behind the eye (no outline).
    bool valid = false;
    float minX = 0.0f, minY = 0.0f, maxX = 0.0f, maxY = 0.0f;
    float innerRadius = 0.0f;

    float centerX() const { return (minX + maxX) * 0.5f; }
    float centerY() const { return (minY + maxY) * 0.5f; }
    bool Overlaps(float width, float height) const {
        return valid && maxX > 0.0f && maxY > 0.0f && minX < width && minY < height;
    }
    bool Inside(float width, float height) const {
        return valid && minX >= 0.0f && minY >= 0.0f && maxX <= width && maxY <= height;
    }

    // viewCentre is in camera space (looking down -z).
    static SphereOutline Of(const Vector3& viewCentre, float radius, const Matrix4x4& projection,
                            bool orthographic, float width, float height);
};

}  // namespace engine
