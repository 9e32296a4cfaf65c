#include "engine/physics/internal/physics_dynamics_world.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <utility>

#include "engine/physics/internal/physics_world_state.h"

namespace engine {

namespace {

bool Moves(const btCollisionObject& object) {
    return object.isActive() && !object.isStaticOrKinematicObject();
}

bool IsRetired(const btCollisionObject& object) { return object.getUserIndex() == kRetiredTag; }

bool IsRetired(const btBroadphaseProxy* proxy) {
    return IsRetired(*static_cast<const btCollisionObject*>(proxy->m_clientObject));
}

// Every pair with a retired side goes, its contacts released on the way.
struct RetiredPairs : btOverlapCallback {
    bool processOverlap(btBroadphasePair& pair) override {
        return IsRetired(pair.m_pProxy0) || IsRetired(pair.m_pProxy1);
    }
};

}  // namespace

void PhysicsDynamicsWorld::solveConstraints(btContactSolverInfo& info) {
    awakeBodies_.clear();
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->isActive()) awakeBodies_.push_back(body);
    }
    awakeManifolds_.clear();
    btDispatcher* collisionDispatcher = getDispatcher();
    // With nothing awake no contact can move anything: a settled level keeps
    // thousands of manifolds of parked pairs that need not be looked at.
    const int manifolds = awakeBodies_.size() > 0 ? collisionDispatcher->getNumManifolds() : 0;
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* manifold = collisionDispatcher->getManifoldByIndexInternal(i);
        if (manifold->getNumContacts() == 0) continue;
        if (Moves(*manifold->getBody0()) || Moves(*manifold->getBody1())) {
            awakeManifolds_.push_back(manifold);
        }
    }
    m_constraintSolver->prepareSolve(awakeBodies_.size(), awakeManifolds_.size());
    if (awakeBodies_.size() > 0) {
        m_constraintSolver->solveGroup(&awakeBodies_[0], awakeBodies_.size(),
                                       awakeManifolds_.size() > 0 ? &awakeManifolds_[0] : nullptr,
                                       awakeManifolds_.size(), nullptr, 0, info, m_debugDrawer,
                                       collisionDispatcher);
    }
    m_constraintSolver->allSolved(info, m_debugDrawer);
}

void PhysicsDynamicsWorld::RemoveObjects(
    const std::vector<std::unique_ptr<btCollisionObject>>& objects) {
    RetiredPairs retired;
    auto& broadphase = static_cast<btDbvtBroadphase&>(*getBroadphase());
    broadphase.m_paircache->processAllOverlappingPairs(&retired, getDispatcher());
    // No pair is left to look for: Bullet's removal runs against an empty
    // pair cache, which leaves it the tree, the proxy and the object list.
    btNullPairCache none;
    btOverlappingPairCache* pairs = std::exchange(broadphase.m_paircache, &none);
    for (const auto& object : objects) btCollisionWorld::removeCollisionObject(object.get());
    broadphase.m_paircache = pairs;
    int kept = 0;
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (!IsRetired(*body)) m_nonStaticRigidBodies[kept++] = body;
    }
    m_nonStaticRigidBodies.resize(kept);
}

void PhysicsDynamicsWorld::updateAabbs() {
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btCollisionObject* object = m_collisionObjects[i];
        if (object->isActive()) UpdateObjectAabb(object);
    }
}

void PhysicsDynamicsWorld::UpdateObjectAabb(btCollisionObject* object) {
    PhysicsActor* actor = ActorOf(object);
    if (actor != nullptr) impl_.Unpark(*actor);
    if (actor == nullptr || !actor->hasAttachedTriggers) {
        updateSingleAabb(object);
        return;
    }
    btVector3 min, max;
    ComputeAabb(*actor, *object, min, max);
    getBroadphase()->setAabb(object->getBroadphaseHandle(), min, max, getDispatcher());
}

void PhysicsDynamicsWorld::ComputeAabb(const PhysicsActor& actor, const btCollisionObject& object,
                                       btVector3& min, btVector3& max) const {
    min = btVector3(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
    max = -min;
    auto grow = [&](const btCollisionShape& shape, const btTransform& pose) {
        btVector3 shapeMin, shapeMax;
        shape.getAabb(pose, shapeMin, shapeMax);
        min.setMin(shapeMin);
        max.setMax(shapeMax);
    };
    if (actor.hasSolid) {
        grow(*object.getCollisionShape(), object.getWorldTransform());
        if (!object.isStaticOrKinematicObject()) {
            grow(*object.getCollisionShape(), object.getInterpolationWorldTransform());
        }
    }
    for (int slotIndex : actor.colliders) {
        const ColliderSlot& slot = impl_.colliders[static_cast<std::size_t>(slotIndex)];
        if (!slot.shape || (actor.isBody() && !slot.isTrigger)) continue;
        grow(*slot.shape, actor.isBody() ? object.getWorldTransform() * slot.localPose
                                         : object.getWorldTransform());
    }
    if (min.x() > max.x()) min = max = object.getWorldTransform().getOrigin();
    const btVector3 threshold(kContactThreshold, kContactThreshold, kContactThreshold);
    min -= threshold;
    max += threshold;
}

}  // namespace engine
