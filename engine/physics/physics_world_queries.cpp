// Ray casts against the world and against one collider.

#include "engine/physics/internal/physics_world_state.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include "engine/core/game_object.h"

namespace engine {

namespace {

// Closest hit of one ray against one shape.
struct SingleRayResult : btCollisionWorld::RayResultCallback {
    btVector3 normal{0, 0, 0};
    int triangle = -1;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                             bool /*normalInWorldSpace*/) override {
        if (result.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = result.m_hitFraction;
        m_collisionObject = result.m_collisionObject;
        normal = result.m_hitNormalLocal;
        triangle =
            result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : -1;
        return m_closestHitFraction;
    }
};

// Broadphase objects whose boxes the ray crosses.
struct RayCandidates : btBroadphaseRayCallback {
    RayCandidates(const btVector3& from, const btVector3& to) {
        btVector3 direction = to - from;
        direction.normalize();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] =
                direction[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / direction[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0 ? 1u : 0u;
        }
        m_lambda_max = direction.dot(to - from);
    }
    bool process(const btBroadphaseProxy* proxy) override {
        if (PhysicsActor* actor = ActorOf(static_cast<btCollisionObject*>(proxy->m_clientObject))) {
            found.push_back(actor);
        }
        return true;
    }
    std::vector<PhysicsActor*> found;
};

}  // namespace

// ---------------------------------------------------------------- queries

btScalar PhysicsWorld::Impl::RayLength(const btVector3& origin, float maxDistance) const {
    // An endless ray ends just past the farthest object.
    btVector3 min, max;
    broadphase->getBroadphaseAabb(min, max);
    btScalar reach = 0;
    for (int corner = 0; corner < 8; ++corner) {
        const btVector3 point((corner & 1) ? max.x() : min.x(), (corner & 2) ? max.y() : min.y(),
                              (corner & 4) ? max.z() : min.z());
        reach = std::max(reach, (point - origin).length());
    }
    return std::min<btScalar>(maxDistance, reach + 1);
}

bool PhysicsWorld::Impl::RayTestSlot(const ColliderSlot& slot, const btVector3& from,
                                     const btVector3& to, RayHitRecord& record) {
    const PhysicsActor& actor = *actors[static_cast<std::size_t>(slot.actor)];
    SingleRayResult result;
    const btTransform fromPose(btQuaternion::getIdentity(), from);
    const btTransform toPose(btQuaternion::getIdentity(), to);
    btCollisionWorld::rayTestSingle(fromPose, toPose, actor.object.get(), slot.shape.get(),
                                    ColliderWorld(slot), result);
    if (!result.hasHit()) return false;
    record.slot = colliders.IndexOf(slot);
    record.fraction = result.m_closestHitFraction;
    record.normal = result.normal.length2() > 0 ? result.normal.normalized() : result.normal;
    record.triangle = slot.geometry.kind == ColliderGeometry::Kind::Mesh && !slot.geometry.convex
                          ? result.triangle
                          : -1;
    return true;
}

void PhysicsWorld::Impl::RayTest(const btVector3& from, const btVector3& to, int layerMask,
                                 bool hitTriggers, std::vector<RayHitRecord>& hits, bool all) {
    RayCandidates candidates(from, to);
    broadphase->rayTest(from, to, candidates);
    for (PhysicsActor* actor : candidates.found) {
        for (int slotIndex : actor->colliders) {
            const ColliderSlot& slot = colliders[static_cast<std::size_t>(slotIndex)];
            if (!slot.shape || (slot.isTrigger && !hitTriggers)) continue;
            // The layer as it is now: painting moves meshes between layers
            // and casts at once.
            const int layer = slot.object->layer();
            if ((LayerCollisionMatrix::Bit(layer) & static_cast<std::uint32_t>(layerMask)) == 0) {
                continue;
            }
            RayHitRecord record;
            if (!RayTestSlot(slot, from, to, record)) continue;
            if (all || hits.empty()) {
                hits.push_back(record);
            } else if (record.fraction < hits.front().fraction) {
                hits.front() = record;
            }
        }
    }
    std::sort(hits.begin(), hits.end(),
              [](const RayHitRecord& a, const RayHitRecord& b) { return a.fraction < b.fraction; });
}

RaycastHit PhysicsWorld::Impl::MakeHit(const RayHitRecord& record, const btVector3& from,
                                       const btVector3& to, float length) const {
    const ColliderSlot& slot = colliders[static_cast<std::size_t>(record.slot)];
    RaycastHit hit;
    hit.collider = slot.collider;
    hit.point = FromBt(from.lerp(to, record.fraction));
    hit.normal = FromBt(record.normal);
    hit.distance = record.fraction * length;
    hit.triangleIndex = record.triangle;
    if (record.triangle >= 0) FillTextureCoord(slot, hit);
    return hit;
}

void PhysicsWorld::Impl::FillTextureCoord(const ColliderSlot& slot, RaycastHit& hit) const {
    if (!slot.mesh) return;
    const std::vector<int>& indices = slot.mesh->indices;
    const std::size_t first = static_cast<std::size_t>(hit.triangleIndex) * 3;
    if (first + 2 >= indices.size()) return;
    const btVector3 local = ColliderWorld(slot).invXform(ToBt(hit.point));
    auto vertex = [&](int index) {
        const btScalar* v = &slot.mesh->vertices[static_cast<std::size_t>(index) * 3];
        return btVector3(v[0], v[1], v[2]);
    };
    const btVector3 a = vertex(indices[first]);
    const btVector3 b = vertex(indices[first + 1]);
    const btVector3 c = vertex(indices[first + 2]);
    const btVector3 ab = b - a, ac = c - a, ap = local - a;
    const btScalar d00 = ab.dot(ab), d01 = ab.dot(ac), d11 = ac.dot(ac);
    const btScalar d20 = ap.dot(ab), d21 = ap.dot(ac);
    const btScalar denominator = d00 * d11 - d01 * d01;
    if (std::fabs(denominator) < 1e-20f) return;
    const btScalar v = (d11 * d20 - d01 * d21) / denominator;
    const btScalar w = (d00 * d21 - d01 * d20) / denominator;
    hit.barycentricCoordinate = {1 - v - w, v, w};
    const MeshGeometry* mesh = slot.geometry.mesh.get();
    if (mesh == nullptr || mesh->uv.size() != mesh->vertices.size()) return;
    const auto uv = [&](std::size_t corner) {
        return mesh->uv[static_cast<std::size_t>(indices[first + corner])];
    };
    hit.textureCoord = uv(0) * (1 - v - w) + uv(1) * v + uv(2) * w;
}

bool PhysicsWorld::Raycast(const Ray& ray, float maxDistance, int layerMask, bool hitTriggers,
                           RaycastHit* hit) {
    if (ray.direction.sqrMagnitude() < 1e-12f || !(maxDistance > 0)) return false;
    Impl& impl = *impl_;
    impl.SyncForQuery();
    const btVector3 from = ToBt(ray.origin);
    const btScalar length = impl.RayLength(from, maxDistance);
    const btVector3 to = from + ToBt(ray.direction) * length;
    std::vector<Impl::RayHitRecord> hits;
    impl.RayTest(from, to, layerMask, hitTriggers, hits, false);
    if (hits.empty()) return false;
    if (hit != nullptr) *hit = impl.MakeHit(hits.front(), from, to, length);
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                                 bool hitTriggers) {
    std::vector<RaycastHit> result;
    if (ray.direction.sqrMagnitude() < 1e-12f || !(maxDistance > 0)) return result;
    Impl& impl = *impl_;
    impl.SyncForQuery();
    const btVector3 from = ToBt(ray.origin);
    const btScalar length = impl.RayLength(from, maxDistance);
    const btVector3 to = from + ToBt(ray.direction) * length;
    std::vector<Impl::RayHitRecord> hits;
    impl.RayTest(from, to, layerMask, hitTriggers, hits, true);
    for (const Impl::RayHitRecord& record : hits) {
        result.push_back(impl.MakeHit(record, from, to, length));
    }
    return result;
}

bool PhysicsWorld::RaycastCollider(const Collider& collider, const Ray& ray, float maxDistance,
                                   RaycastHit* hit) {
    if (ray.direction.sqrMagnitude() < 1e-12f || !(maxDistance > 0)) return false;
    Impl& impl = *impl_;
    impl.SyncForQuery();
    const ColliderSlot* slot = impl.SlotOf(collider);
    if (slot == nullptr || slot->actor < 0 || !slot->shape) return false;
    const btVector3 from = ToBt(ray.origin);
    const btScalar length = impl.RayLength(from, maxDistance);
    const btVector3 to = from + ToBt(ray.direction) * length;
    Impl::RayHitRecord record;
    if (!impl.RayTestSlot(*slot, from, to, record)) return false;
    if (hit != nullptr) *hit = impl.MakeHit(record, from, to, length);
    return true;
}

}  // namespace engine
