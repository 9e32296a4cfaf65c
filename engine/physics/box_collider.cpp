#include "engine/physics/box_collider.h"

#include "engine/core/debug.h"

namespace engine {

void BoxCollider::SetCenter(const Vector3& center) {
    center_ = center;
    NotifyGeometryChanged();
}

void BoxCollider::SetSize(const Vector3& size) {
    if (!(size.x >= 0.0f && size.y >= 0.0f && size.z >= 0.0f)) {
        Debug::LogError("BoxCollider: a size must not be negative", this);
        return;
    }
    size_ = size;
    NotifyGeometryChanged();
}

ColliderGeometry BoxCollider::geometry() const {
    ColliderGeometry geometry;
    geometry.kind = ColliderGeometry::Kind::Box;
    geometry.center = center_;
    geometry.size = size_;
    return geometry;
}

}  // namespace engine
