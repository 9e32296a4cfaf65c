#pragma once

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

#include "engine/physics/physics_world.h"

namespace engine {

// Decides which broadphase pairs exist at all: a pair is kept when it can
// touch (two solids, one of them a dynamic body) or trigger (a trigger and a
// body on either side), and the layers allow it.
class PairFilter : public btOverlapFilterCallback {
public:
    explicit PairFilter(PhysicsWorld::Impl& impl) : impl_(impl) {}
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                 btBroadphaseProxy* proxy1) const override;

private:
    PhysicsWorld::Impl& impl_;
};

}  // namespace engine
