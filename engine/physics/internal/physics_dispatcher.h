#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>

#include "engine/physics/physics_world.h"

namespace engine {

// Runs the narrow phase only for pairs that can touch, and notes the pairs
// that involve triggers for the world's own overlap tests.
class PhysicsDispatcher : public btCollisionDispatcher {
public:
    PhysicsDispatcher(btCollisionConfiguration* configuration, PhysicsWorld::Impl& impl);

    // Also asked by Bullet's sweeps for continuous collision.
    bool needsCollision(const btCollisionObject* body0, const btCollisionObject* body1) override;

private:
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                             const btDispatcherInfo& info);

    PhysicsWorld::Impl& impl_;
};

}  // namespace engine
