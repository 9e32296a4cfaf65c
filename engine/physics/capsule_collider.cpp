#include "engine/physics/capsule_collider.h"

#include "engine/core/debug.h"

namespace engine {

void CapsuleCollider::SetCenter(const Vector3& center) {
    center_ = center;
    NotifyGeometryChanged();
}

void CapsuleCollider::SetRadius(float radius) {
    if (!(radius >= 0.0f)) {
        Debug::LogError("CapsuleCollider: a radius must not be negative", this);
        return;
    }
    radius_ = radius;
    NotifyGeometryChanged();
}

void CapsuleCollider::SetHeight(float height) {
    if (!(height >= 0.0f)) {
        Debug::LogError("CapsuleCollider: a height must not be negative", this);
        return;
    }
    height_ = height;
    NotifyGeometryChanged();
}

void CapsuleCollider::SetDirection(int direction) {
    if (direction < 0 || direction > 2) {
        Debug::LogError("CapsuleCollider: the direction must be 0, 1 or 2", this);
        return;
    }
    direction_ = direction;
    NotifyGeometryChanged();
}

ColliderGeometry CapsuleCollider::geometry() const {
    ColliderGeometry geometry;
    geometry.kind = ColliderGeometry::Kind::Capsule;
    geometry.center = center_;
    geometry.radius = radius_;
    geometry.height = height_ < 2.0f * radius_ ? 2.0f * radius_ : height_;
    geometry.direction = direction_;
    return geometry;
}

}  // namespace engine
