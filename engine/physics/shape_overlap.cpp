#include "engine/physics/shape_overlap.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace engine {

namespace {

using Kind = WorldShape::Kind;

bool Is(const WorldShape& shape, Kind kind) { return shape.kind == kind; }

std::array<Vector3, 3> BoxAxes(const WorldShape& box) {
    return {box.rotation * Vector3::right(), box.rotation * Vector3::up(),
            box.rotation * Vector3::forward()};
}

// Half the length of the box's shadow on the axis.
float ProjectedRadius(const std::array<Vector3, 3>& axes, Vector3 halfExtents, Vector3 axis) {
    return halfExtents.x * std::fabs(Vector3::Dot(axes[0], axis)) +
           halfExtents.y * std::fabs(Vector3::Dot(axes[1], axis)) +
           halfExtents.z * std::fabs(Vector3::Dot(axes[2], axis));
}

}  // namespace

std::optional<bool> ShapeOverlap::Test(const WorldShape& a, const WorldShape& b) {
    if (Is(a, Kind::Sphere) && Is(b, Kind::Sphere)) return SphereSphere(a, b);
    if (Is(a, Kind::Sphere) && Is(b, Kind::Box)) return SphereBox(a, b);
    if (Is(a, Kind::Box) && Is(b, Kind::Sphere)) return SphereBox(b, a);
    if (Is(a, Kind::Sphere) && Is(b, Kind::Capsule)) return SphereCapsule(a, b);
    if (Is(a, Kind::Capsule) && Is(b, Kind::Sphere)) return SphereCapsule(b, a);
    if (Is(a, Kind::Capsule) && Is(b, Kind::Capsule)) return CapsuleCapsule(a, b);
    if (Is(a, Kind::Box) && Is(b, Kind::Box)) return BoxBox(a, b);
    return std::nullopt;
}

bool ShapeOverlap::SphereSphere(const WorldShape& a, const WorldShape& b) {
    const float reach = a.radius + b.radius;
    return (a.center - b.center).sqrMagnitude() <= reach * reach;
}

bool ShapeOverlap::SphereBox(const WorldShape& sphere, const WorldShape& box) {
    const Vector3 local = Quaternion::Inverse(box.rotation) * (sphere.center - box.center);
    const Vector3 closest{std::clamp(local.x, -box.halfExtents.x, box.halfExtents.x),
                          std::clamp(local.y, -box.halfExtents.y, box.halfExtents.y),
                          std::clamp(local.z, -box.halfExtents.z, box.halfExtents.z)};
    return (local - closest).sqrMagnitude() <= sphere.radius * sphere.radius;
}

bool ShapeOverlap::SphereCapsule(const WorldShape& sphere, const WorldShape& capsule) {
    const float reach = sphere.radius + capsule.radius;
    return SegmentPointDistanceSquared(capsule.segmentStart, capsule.segmentEnd, sphere.center) <=
           reach * reach;
}

bool ShapeOverlap::CapsuleCapsule(const WorldShape& a, const WorldShape& b) {
    const float reach = a.radius + b.radius;
    return SegmentSegmentDistanceSquared(a.segmentStart, a.segmentEnd, b.segmentStart,
                                         b.segmentEnd) <= reach * reach;
}

// Separating axis test over the 3 + 3 face normals and the 9 edge crossings.
bool ShapeOverlap::BoxBox(const WorldShape& a, const WorldShape& b) {
    const auto axesA = BoxAxes(a);
    const auto axesB = BoxAxes(b);
    const Vector3 offset = b.center - a.center;
    auto separates = [&](Vector3 axis) {
        if (axis.sqrMagnitude() < 1e-12f) return false;
        const float distance = std::fabs(Vector3::Dot(offset, axis));
        return distance > ProjectedRadius(axesA, a.halfExtents, axis) +
                              ProjectedRadius(axesB, b.halfExtents, axis);
    };
    for (const Vector3& axis : axesA) {
        if (separates(axis)) return false;
    }
    for (const Vector3& axis : axesB) {
        if (separates(axis)) return false;
    }
    for (const Vector3& edgeA : axesA) {
        for (const Vector3& edgeB : axesB) {
            if (separates(Vector3::Cross(edgeA, edgeB))) return false;
        }
    }
    return true;
}

float ShapeOverlap::SegmentPointDistanceSquared(Vector3 start, Vector3 end, Vector3 point) {
    const Vector3 segment = end - start;
    const float lengthSquared = segment.sqrMagnitude();
    float t = 0.0f;
    if (lengthSquared > 1e-12f) {
        t = std::clamp(Vector3::Dot(point - start, segment) / lengthSquared, 0.0f, 1.0f);
    }
    return (start + segment * t - point).sqrMagnitude();
}

// Closest points of two segments (Ericson, Real-Time Collision Detection 5.1.9).
float ShapeOverlap::SegmentSegmentDistanceSquared(Vector3 start1, Vector3 end1, Vector3 start2,
                                                  Vector3 end2) {
    const Vector3 d1 = end1 - start1;
    const Vector3 d2 = end2 - start2;
    const Vector3 r = start1 - start2;
    const float a = d1.sqrMagnitude();
    const float e = d2.sqrMagnitude();
    const float f = Vector3::Dot(d2, r);
    constexpr float kTiny = 1e-12f;
    float s = 0.0f;
    float t = 0.0f;
    if (a <= kTiny && e <= kTiny) return r.sqrMagnitude();
    if (a <= kTiny) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = Vector3::Dot(d1, r);
        if (e <= kTiny) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = Vector3::Dot(d1, d2);
            const float denominator = a * e - b * b;
            s = denominator > kTiny ? std::clamp((b * f - c * e) / denominator, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            if (t < 0.0f) {
                t = 0.0f;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    return ((start1 + d1 * s) - (start2 + d2 * t)).sqrMagnitude();
}

}  // namespace engine
