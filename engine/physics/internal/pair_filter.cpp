#include "engine/physics/internal/pair_filter.h"

#include "engine/physics/internal/physics_world_state.h"

namespace engine {

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                         btBroadphaseProxy* proxy1) const {
    const PhysicsActor* a = ActorOf(static_cast<btCollisionObject*>(proxy0->m_clientObject));
    const PhysicsActor* b = ActorOf(static_cast<btCollisionObject*>(proxy1->m_clientObject));
    if (a == nullptr || b == nullptr || a == b) return false;
    return impl_.ContactRelevant(*a, *b) || impl_.TriggerRelevant(*a, *b);
}

}  // namespace engine
