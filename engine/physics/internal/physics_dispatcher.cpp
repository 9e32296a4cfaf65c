#include "engine/physics/internal/physics_dispatcher.h"

#include "engine/physics/internal/physics_world_state.h"

namespace engine {

namespace {

// Two solids that layers let collide, one of them a dynamic body: the same
// rule as Impl::ContactRelevant, read from what Bullet holds.
bool CanTouch(const btCollisionObject& a, const btCollisionObject& b) {
    if (a.getUserIndex() != kActorTag || b.getUserIndex() != kActorTag) return false;
    const int flagsA = a.getUserIndex2();
    const int flagsB = b.getUserIndex2();
    return (flagsA & flagsB & kFlagSolid) && ((flagsA | flagsB) & kFlagDynamic) &&
           (a.getBroadphaseHandle()->m_collisionFilterGroup &
            b.getBroadphaseHandle()->m_collisionFilterMask) != 0;
}

}  // namespace

void PhysicsDispatcher::dispatchAllCollisionPairs(btOverlappingPairCache* pairCache,
                                                  const btDispatcherInfo& info,
                                                  btDispatcher* /*dispatcher*/) {
    // Bullet's own visit, less a virtual call per pair and less the parked
    // pairs, which are passed over on their mark alone.
    btBroadphasePairArray& pairs = pairCache->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        btBroadphasePair& pair = pairs[i];
        if (pair.m_internalTmpValue == kParkedPairMark) continue;
        NearCallback(pair, *this, info);
    }
}

PhysicsDispatcher::PhysicsDispatcher(btCollisionConfiguration* configuration,
                                     PhysicsWorld::Impl& impl)
    : btCollisionDispatcher(configuration), impl_(impl) {
    setNearCallback(&PhysicsDispatcher::NearCallback);
}

bool PhysicsDispatcher::needsCollision(const btCollisionObject* body0,
                                       const btCollisionObject* body1) {
    return CanTouch(*body0, *body1) && btCollisionDispatcher::needsCollision(body0, body1);
}

void PhysicsDispatcher::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                     const btDispatcherInfo& info) {
    auto& self = static_cast<PhysicsDispatcher&>(dispatcher);
    const auto* object0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* object1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (object0->getUserIndex() != kActorTag || object1->getUserIndex() != kActorTag) return;
    if (!object0->isActive() && !object1->isActive() && self.impl_.ParkIfStill(pair)) return;
    const int either = object0->getUserIndex2() | object1->getUserIndex2();
    if ((either & kFlagTrigger) && (either & kFlagBody)) {
        self.impl_.triggerCandidates.emplace_back(
            static_cast<PhysicsActor*>(object0->getUserPointer()),
            static_cast<PhysicsActor*>(object1->getUserPointer()));
    }
    const bool canTouch = CanTouch(*object0, *object1);
    if (!canTouch) {
        // A pair that stopped being able to touch (a body made kinematic,
        // layers changed) loses its contacts, which reports their exit.
        if (pair.m_algorithm != nullptr) {
            btManifoldArray manifolds;
            pair.m_algorithm->getAllContactManifolds(manifolds);
            for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
        }
        return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

}  // namespace engine
