#pragma once

#include <optional>

#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace engine {

// A collider's shape placed in the world, scale applied.
struct WorldShape {
    enum class Kind { Sphere, Box, Capsule, Other };
    Kind kind = Kind::Other;
    // Sphere and box centre.
    Vector3 center;
    // Box orientation and half-size.
    Quaternion rotation;
    Vector3 halfExtents;
    // Capsule: the ends of its axis segment.
    Vector3 segmentStart;
    Vector3 segmentEnd;
    // Sphere and capsule.
    float radius = 0.0f;
};

// Exact overlap tests between simple shapes, so that trigger volumes are
// tested without asking the contact pipeline. Touching counts as overlapping.
class ShapeOverlap {
public:
    // Empty when the pair is not one of the simple cases (meshes, or a box
    // with a capsule): the caller asks the general collision code instead.
    static std::optional<bool> Test(const WorldShape& a, const WorldShape& b);

    static float SegmentPointDistanceSquared(Vector3 start, Vector3 end, Vector3 point);
    static float SegmentSegmentDistanceSquared(Vector3 start1, Vector3 end1, Vector3 start2,
                                               Vector3 end2);

private:
    static bool SphereSphere(const WorldShape& a, const WorldShape& b);
    static bool SphereBox(const WorldShape& sphere, const WorldShape& box);
    static bool SphereCapsule(const WorldShape& sphere, const WorldShape& capsule);
    static bool CapsuleCapsule(const WorldShape& a, const WorldShape& b);
    static bool BoxBox(const WorldShape& a, const WorldShape& b);
};

}  // namespace engine
