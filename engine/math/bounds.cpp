#include "engine/math/bounds.h"

namespace engine {

void Bounds::SetMinMax(Vector3 min, Vector3 max) {
    extents = (max - min) * 0.5f;
    center = min + extents;
}

void Bounds::Encapsulate(Vector3 point) {
    SetMinMax(Vector3::Min(min(), point), Vector3::Max(max(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
    SetMinMax(Vector3::Min(min(), other.min()), Vector3::Max(max(), other.max()));
}

void Bounds::Expand(float amount) { Expand(Vector3(amount, amount, amount)); }

void Bounds::Expand(Vector3 amount) { extents += amount * 0.5f; }

bool Bounds::Contains(Vector3 point) const {
    const Vector3 lo = min();
    const Vector3 hi = max();
    return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y &&
           point.z >= lo.z && point.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& other) const {
    const Vector3 lo = min();
    const Vector3 hi = max();
    const Vector3 otherLo = other.min();
    const Vector3 otherHi = other.max();
    return lo.x <= otherHi.x && hi.x >= otherLo.x && lo.y <= otherHi.y && hi.y >= otherLo.y &&
           lo.z <= otherHi.z && hi.z >= otherLo.z;
}

Vector3 Bounds::ClosestPoint(Vector3 point) const {
    return Vector3::Min(Vector3::Max(point, min()), max());
}

}  // namespace engine
