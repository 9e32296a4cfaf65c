#include "engine/physics/collider.h"

#include <algorithm>
#include <array>

#include "engine/core/transform.h"
#include "engine/math/mesh_geometry.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/raycast_hit.h"

namespace engine {

namespace {

Bounds BoundsOfPoints(const Matrix4x4& toWorld, const std::vector<Vector3>& points) {
    Bounds bounds(toWorld.MultiplyPoint3x4(points.front()), Vector3::zero());
    for (const Vector3& point : points) bounds.Encapsulate(toWorld.MultiplyPoint3x4(point));
    return bounds;
}

std::vector<Vector3> BoxCorners(Vector3 center, Vector3 half) {
    std::vector<Vector3> corners;
    for (int corner = 0; corner < 8; ++corner) {
        corners.push_back(center + Vector3((corner & 1) ? half.x : -half.x,
                                           (corner & 2) ? half.y : -half.y,
                                           (corner & 4) ? half.z : -half.z));
    }
    return corners;
}

float LargestScale(const Transform& transform) {
    const Vector3 scale = transform.lossyScale();
    return std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
}

}  // namespace

Collider::~Collider() {
    if (physicsSlot_ >= 0) PhysicsWorld::Instance().RemoveCollider(*this);
}

void Collider::OnEngineEnable() { PhysicsWorld::Instance().AddCollider(*this); }

void Collider::OnEngineDisable() { PhysicsWorld::Instance().RemoveCollider(*this); }

void Collider::SetIsTrigger(bool isTrigger) {
    if (isTrigger_ == isTrigger) return;
    isTrigger_ = isTrigger;
    NotifyGeometryChanged();
}

void Collider::NotifyGeometryChanged() {
    if (physicsSlot_ >= 0) PhysicsWorld::Instance().ColliderChanged(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    return physicsSlot_ >= 0 ? PhysicsWorld::Instance().AttachedBody(*this) : nullptr;
}

Bounds Collider::bounds() const {
    const ColliderGeometry g = geometry();
    const Transform& own = *transform();
    const Matrix4x4 toWorld = own.localToWorldMatrix();
    switch (g.kind) {
        case ColliderGeometry::Kind::Sphere:
            return Bounds(toWorld.MultiplyPoint3x4(g.center),
                          Vector3::one() * (2.0f * g.radius * LargestScale(own)));
        case ColliderGeometry::Kind::Box:
            return BoundsOfPoints(toWorld, BoxCorners(g.center, g.size * 0.5f));
        case ColliderGeometry::Kind::Capsule: {
            Vector3 axis;
            axis[g.direction] = 0.5f * g.height - g.radius;
            Bounds bounds(toWorld.MultiplyPoint3x4(g.center - axis), Vector3::zero());
            bounds.Encapsulate(toWorld.MultiplyPoint3x4(g.center + axis));
            bounds.Expand(2.0f * g.radius * LargestScale(own));
            return bounds;
        }
        case ColliderGeometry::Kind::Mesh:
            if (!g.mesh || g.mesh->vertices.empty()) return Bounds(own.position(), Vector3::zero());
            return BoundsOfPoints(toWorld, g.mesh->vertices);
    }
    return Bounds(own.position(), Vector3::zero());
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    if (physicsSlot_ < 0) return false;
    return PhysicsWorld::Instance().RaycastCollider(*this, ray, maxDistance, &hit);
}

}  // namespace engine
