#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>

#include "engine/physics/physics_world.h"

namespace engine {

// Runs the narrow phase only for pairs that can touch, notes the pairs that
// involve triggers for the world's own overlap tests, and parks the pairs of
// two still actors (physics_world_parking.cpp) as it meets them.
class PhysicsDispatcher : public btCollisionDispatcher {
public:
    PhysicsDispatcher(btCollisionConfiguration* configuration, PhysicsWorld::Impl& impl);

    // Also asked by Bullet's sweeps for continuous collision.
    bool needsCollision(const btCollisionObject* body0, const btCollisionObject* body1) override;

    void dispatchAllCollisionPairs(btOverlappingPairCache* pairCache, const btDispatcherInfo& info,
                                   btDispatcher* dispatcher) override;

private:
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                             const btDispatcherInfo& info);

    PhysicsWorld::Impl& impl_;
};

}  // namespace engine
