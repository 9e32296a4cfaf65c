#include "engine/physics/sphere_collider.h"

#include "engine/core/debug.h"

namespace engine {

void SphereCollider::SetCenter(const Vector3& center) {
    center_ = center;
    NotifyGeometryChanged();
}

void SphereCollider::SetRadius(float radius) {
    if (!(radius >= 0.0f)) {
        Debug::LogError("SphereCollider: a radius must not be negative", this);
        return;
    }
    radius_ = radius;
    NotifyGeometryChanged();
}

ColliderGeometry SphereCollider::geometry() const {
    ColliderGeometry geometry;
    geometry.kind = ColliderGeometry::Kind::Sphere;
    geometry.center = center_;
    geometry.radius = radius_;
    return geometry;
}

}  // namespace engine
