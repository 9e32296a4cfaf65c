// Pairs of still actors, passed over by the dispatch. A settled level is
// thousands of frozen balls touching each other, the mould and the areas:
// none of those pairs can change while neither side moves, yet each would be
// looked at every step. A parked pair stays where it is in Bullet's pair
// cache (the order of the pairs decides the order of contacts, and so the
// simulation) with its algorithm and manifold, so nothing it reported ends;
// its trigger overlaps are kept too.

#include "engine/physics/internal/physics_world_state.h"

namespace engine {

bool PhysicsWorld::Impl::ParkIfStill(btBroadphasePair& pair) {
    const auto* object0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* object1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (object0->isActive() || object1->isActive()) return false;
    PhysicsActor* actor0 = ActorOf(object0);
    PhysicsActor* actor1 = ActorOf(object1);
    if (actor0 == nullptr || actor1 == nullptr) return false;
    if (actor0->lastChangeStep >= step || actor1->lastChangeStep >= step) return false;
    const int index = parkedPairs.Acquire();
    parkedPairs[static_cast<std::size_t>(index)] = {pair.m_pProxy0, pair.m_pProxy1, actor0->index,
                                                    actor1->index, true};
    pair.m_internalTmpValue = kParkedPairMark;
    actor0->parked.push_back(index);
    actor1->parked.push_back(index);
    MarkParked(*actor0, *actor1, true);
    return true;
}

void PhysicsWorld::Impl::Unpark(PhysicsActor& actor) {
    if (actor.parked.empty()) return;
    const std::vector<int> entries = std::exchange(actor.parked, {});
    for (int index : entries) {
        const ParkedPair& parked = parkedPairs[static_cast<std::size_t>(index)];
        // An entry restored from the other side may name a newer pair since.
        if (!parked.live || (parked.actor0 != actor.index && parked.actor1 != actor.index)) {
            continue;
        }
        RestorePair(index);
    }
}

void PhysicsWorld::Impl::RestorePair(int parkedIndex) {
    const ParkedPair parked = parkedPairs[static_cast<std::size_t>(parkedIndex)];
    parkedPairs.Release(parkedIndex);
    MarkParked(*actors[static_cast<std::size_t>(parked.actor0)],
               *actors[static_cast<std::size_t>(parked.actor1)], false);
    // Bullet may have dropped it meanwhile (its proxy went).
    if (btBroadphasePair* pair =
            broadphase->getOverlappingPairCache()->findPair(parked.proxy0, parked.proxy1)) {
        pair->m_internalTmpValue = 0;
    }
}

// The overlap records of the two actors' collider pairs: a parked one is
// kept without being found again each step; one coming back must be found
// again in its next step or it ends.
void PhysicsWorld::Impl::MarkParked(const PhysicsActor& a, const PhysicsActor& b, bool parked) {
    if (!(a.hasTrigger || b.hasTrigger)) return;
    for (int slotA : a.colliders) {
        for (int slotB : b.colliders) {
            const ColliderSlot& first = colliders[static_cast<std::size_t>(slotA)];
            const ColliderSlot& second = colliders[static_cast<std::size_t>(slotB)];
            if (!(first.isTrigger || second.isTrigger)) continue;
            if (TriggerOverlap* record =
                    FindOverlap(PairKey(first.serial, second.serial), slotA, slotB)) {
                record->parked = parked;
            }
        }
    }
}

}  // namespace engine
