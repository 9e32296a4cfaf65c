// One physics step: simulate, write the bodies back, then find which trigger
// and contact pairs began or ended and deliver the messages.

#include "engine/physics/internal/physics_world_state.h"

#include "engine/core/game_object.h"
#include "engine/physics/internal/physics_dynamics_world.h"

namespace engine {

namespace {

// Any contact closer than zero means the two shapes overlap.
struct OverlapResult : btCollisionWorld::ContactResultCallback {
    bool overlapping = false;
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        if (point.getDistance() <= btScalar(0)) overlapping = true;
        return 0;
    }
};

// The per-body helpers of the step have internal linkage, so that the
// compiler keeps them inside its loop over the bodies.

// Frozen axes hold their coordinate exactly, whatever the solver did.
void HoldFrozenAxes(PhysicsActor& actor) {
    const RigidbodyConstraints c = actor.constraints;
    if (c == RigidbodyConstraints::None) return;
    btRigidBody& rigid = *actor.rigid();
    btTransform pose = rigid.getWorldTransform();
    btVector3 origin = pose.getOrigin();
    btVector3 velocity = rigid.getLinearVelocity();
    const RigidbodyConstraints axes[3] = {RigidbodyConstraints::FreezePositionX,
                                          RigidbodyConstraints::FreezePositionY,
                                          RigidbodyConstraints::FreezePositionZ};
    for (int i = 0; i < 3; ++i) {
        if (!HasConstraints(c, axes[i])) continue;
        origin[i] = actor.frozenOrigin[i];
        velocity[i] = 0;
    }
    pose.setOrigin(origin);
    if (HasConstraints(c, RigidbodyConstraints::FreezeRotation)) {
        pose.setRotation(actor.frozenRotation);
        rigid.setAngularVelocity(btVector3(0, 0, 0));
    }
    rigid.setWorldTransform(pose);
    rigid.setLinearVelocity(velocity);
}

void WriteBack(PhysicsWorld::Impl& impl, PhysicsActor& actor) {
    if (actor.immovable && !actor.writeBackPending) return;
    actor.writeBackPending = false;
    btRigidBody& rigid = *actor.rigid();
    if (!actor.immovable) HoldFrozenAxes(actor);
    const btTransform& pose = rigid.getWorldTransform();
    Transform* owner = actor.owner;
    const Vector3 position = FromBt(pose.getOrigin());
    const Quaternion rotation = FromBt(pose.getRotation());
    if (Transform* parent = owner->parent()) {
        const ParentFrame& frame = impl.ParentFrameOf(*parent);
        Vector3 local = frame.inverseRotation * (position - frame.position);
        local = Vector3::Scale(local, frame.inverseScale);
        owner->SetLocalPosition(local);
        owner->SetLocalRotation(frame.inverseRotation * rotation);
    } else {
        owner->SetLocalPosition(position);
        owner->SetLocalRotation(rotation);
    }
    actor.version = ChainVersion(owner, nullptr, nullptr);
}

// Whatever moved it is done: a kinematic or frozen body sleeps until code
// moves it again.
void PutToSleep(PhysicsActor& actor) {
    btRigidBody& rigid = *actor.rigid();
    if (!actor.movedByCode && rigid.getActivationState() == ISLAND_SLEEPING) return;
    actor.movedByCode = false;
    rigid.setLinearVelocity(btVector3(0, 0, 0));
    rigid.setAngularVelocity(btVector3(0, 0, 0));
    rigid.setInterpolationWorldTransform(rigid.getWorldTransform());
    rigid.forceActivationState(ISLAND_SLEEPING);
}

}  // namespace

// ---------------------------------------------------------------- step

void PhysicsWorld::Step(float deltaTime) { impl_->StepWorld(deltaTime); }

void PhysicsWorld::Impl::StepWorld(float deltaTime) {
    if (!(deltaTime > 0)) return;
    ++step;
    inStep = true;
    Sync();
    triggerCandidates.clear();
    world->stepSimulation(deltaTime, 0, deltaTime);
    // Parent placements hold for one pass only: a parent destroyed between
    // steps could leave its address to another.
    parentFrames.clear();
    lastParent = nullptr;
    // Only bodies that were awake for the step can have moved or need to be
    // put back to sleep: a settled level's frozen balls are not visited.
    const auto& awake = static_cast<PhysicsDynamicsWorld*>(world.get())->awakeBodies();
    for (int i = 0; i < awake.size(); ++i) {
        PhysicsActor* actor = ActorOf(awake[i]);
        if (actor == nullptr || !actor->isBody() || !actor->inWorld) continue;
        WriteBack(*this, *actor);
        if (actor->immovable) PutToSleep(*actor);
    }
    CollectTriggerEvents();
    CollectContactEvents();
    // Every pair of a forgotten collider has ended by now.
    if (!forgottenSerials.empty()) forgottenSerials = {};
    inStep = false;
    std::vector<PhysicsEvent> delivering = std::exchange(events, {});
    PhysicsMessages::Deliver(delivering);
}

const ParentFrame& PhysicsWorld::Impl::ParentFrameOf(const Transform& parent) {
    // Balls share one parent: most lookups are for the same one as before.
    if (&parent != lastParent) {
        lastParent = &parent;
        lastParentFrame = &parentFrames[&parent];
    }
    ParentFrame& frame = *lastParentFrame;
    const std::uint64_t version = ChainVersion(&parent, nullptr, nullptr);
    if (frame.version == version) return frame;
    frame.version = version;
    frame.position = parent.position();
    frame.inverseRotation = Quaternion::Inverse(parent.rotation());
    const Vector3 scale = parent.lossyScale();
    frame.inverseScale = {scale.x != 0 ? 1 / scale.x : 0.0f, scale.y != 0 ? 1 / scale.y : 0.0f,
                          scale.z != 0 ? 1 / scale.z : 0.0f};
    return frame;
}

// ---------------------------------------------------------------- triggers

void PhysicsWorld::Impl::CollectTriggerEvents() {
    ++stamp;
    for (auto& [a, b] : triggerCandidates) {
        // Two sleepers that nothing moved keep the overlaps they had.
        const bool aStill = !a->object->isActive() && a->lastChangeStep < step;
        const bool bStill = !b->object->isActive() && b->lastChangeStep < step;
        for (int slotA : a->colliders) {
            for (int slotB : b->colliders) TestColliderPair(slotA, slotB, aStill && bStill);
        }
    }
    std::vector<std::pair<std::uint64_t, PhysicsEvent>> exits;
    for (std::size_t i = 0; i < overlaps.size();) {
        if (overlaps[i].stamp == stamp || overlaps[i].parked) {
            ++i;
            continue;
        }
        if (!Forgotten(overlaps[i].key)) {
            exits.emplace_back(overlaps[i].key, std::move(overlapEvents[i]));
            exits.back().second.type = PhysicsEvent::Type::TriggerExit;
        }
        EraseOverlap(i);
    }
    // In a fixed order (by collider serials), whatever the order of the records.
    std::sort(exits.begin(), exits.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& exit : exits) events.push_back(std::move(exit.second));
}

void PhysicsWorld::Impl::EraseOverlap(std::size_t i) {
    overlapIndex.Erase(overlaps[i].key);
    if (i + 1 != overlaps.size()) {
        overlaps[i] = overlaps.back();
        overlapEvents[i] = std::move(overlapEvents.back());
        *overlapIndex.Find(overlaps[i].key) = static_cast<std::uint32_t>(i);
    }
    overlaps.pop_back();
    overlapEvents.pop_back();
}

// The pairs of colliders that left end without a message: the ones whose
// objects have just left Bullet are let go at once, so that the step after a
// level clears its balls does not carry them.
void PhysicsWorld::Impl::DropForgottenPairs() {
    if (forgottenSerials.empty()) return;
    for (std::size_t i = 0; i < overlaps.size();) {
        if (Forgotten(overlaps[i].key)) {
            EraseOverlap(i);
        } else {
            ++i;
        }
    }
    std::erase_if(dirtyContacts, [&](std::uint64_t key) {
        if (!Forgotten(key)) return false;
        ContactPairState* state = contactPairs.Find(key);
        if (state == nullptr) return true;
        if (!state->manifolds.empty()) return false;
        contactPairs.Erase(key);
        return true;
    });
    // When every actor they were on has gone, no pair of theirs is left to
    // end: the list goes now rather than in the next step.
    bool onLiveActor = false;
    forgottenSerials.ForEach([&](std::uint64_t, int actor) {
        if (actor >= 0 && actors[static_cast<std::size_t>(actor)]) onLiveActor = true;
    });
    if (!onLiveActor) forgottenSerials = {};
}

void PhysicsWorld::Impl::TestColliderPair(int slotA, int slotB, bool reuse) {
    const ColliderSlot& first = colliders[static_cast<std::size_t>(slotA)];
    const ColliderSlot& second = colliders[static_cast<std::size_t>(slotB)];
    if (!(first.isTrigger || second.isTrigger) || !first.shape || !second.shape) return;
    if (!layerMatrix.Collides(first.layer, second.layer)) return;
    const std::uint64_t key = PairKey(first.serial, second.serial);
    if (reuse) {
        if (TriggerOverlap* record = FindOverlap(key, slotA, slotB)) record->stamp = stamp;
        return;
    }
    if (!Overlaps(first, second)) return;
    if (TriggerOverlap* record = FindOverlap(key, slotA, slotB)) {
        record->stamp = stamp;
        return;
    }
    bool inserted = false;
    overlapIndex.Emplace(key, inserted) = static_cast<std::uint32_t>(overlaps.size());
    overlaps.push_back({key, stamp});
    const bool firstIsA = first.serial < second.serial;
    overlapEvents.push_back(MakeEvent(PhysicsEvent::Type::TriggerEnter, firstIsA ? slotA : slotB,
                                      firstIsA ? slotB : slotA));
    events.push_back(overlapEvents.back());
}

TriggerOverlap* PhysicsWorld::Impl::FindOverlap(std::uint64_t key, int slotA, int slotB) {
    for (int slotIndex : {slotA, slotB}) {
        const ColliderSlot& slot = colliders[static_cast<std::size_t>(slotIndex)];
        if (slot.overlapKey == key && slot.overlapRecord < overlaps.size() &&
            overlaps[slot.overlapRecord].key == key) {
            return &overlaps[slot.overlapRecord];
        }
    }
    const std::uint32_t* index = overlapIndex.Find(key);
    if (index == nullptr) return nullptr;
    for (int slotIndex : {slotA, slotB}) {
        ColliderSlot& slot = colliders[static_cast<std::size_t>(slotIndex)];
        slot.overlapKey = key;
        slot.overlapRecord = *index;
    }
    return &overlaps[*index];
}

PhysicsEvent PhysicsWorld::Impl::MakeEvent(PhysicsEvent::Type type, int slotA, int slotB) const {
    PhysicsEvent event;
    event.type = type;
    const ColliderSlot& a = colliders[static_cast<std::size_t>(slotA)];
    const ColliderSlot& b = colliders[static_cast<std::size_t>(slotB)];
    event.colliderA = a.collider;
    event.colliderB = b.collider;
    auto bodyOf = [&](const ColliderSlot& slot) -> Rigidbody* {
        if (slot.actor < 0) return nullptr;
        const PhysicsActor& actor = *actors[static_cast<std::size_t>(slot.actor)];
        return actor.isBody() ? bodies[static_cast<std::size_t>(actor.bodySlot)].body : nullptr;
    };
    event.bodyA = bodyOf(a);
    event.bodyB = bodyOf(b);
    return event;
}

btTransform PhysicsWorld::Impl::ColliderWorld(const ColliderSlot& slot) const {
    const PhysicsActor& actor = *actors[static_cast<std::size_t>(slot.actor)];
    if (!actor.isBody()) return actor.object->getWorldTransform();
    return actor.object->getWorldTransform() * slot.localPose;
}

// Triggers that nothing moved (the areas) keep their world shape from step to
// step; a sphere needs only its centre.
const WorldShape& PhysicsWorld::Impl::ShapeInWorld(const ColliderSlot& slot) const {
    const PhysicsActor& actor = *actors[static_cast<std::size_t>(slot.actor)];
    WorldShape& shape = slot.worldShape;
    const bool still = !actor.object->isActive() && slot.worldShapeStep >= actor.lastChangeStep;
    if (slot.worldShapeStep == step || still) return shape;
    slot.worldShapeStep = step;
    shape.radius = slot.radius;
    const btTransform& body = actor.object->getWorldTransform();
    if (slot.geometry.kind == ColliderGeometry::Kind::Sphere) {
        shape.kind = WorldShape::Kind::Sphere;
        shape.center =
            FromBt(actor.isBody() && !slot.identityPose ? body(slot.localPose.getOrigin())
                                                        : body.getOrigin());
        return shape;
    }
    const btTransform pose = ColliderWorld(slot);
    shape.center = FromBt(pose.getOrigin());
    shape.rotation = FromBt(pose.getRotation());
    switch (slot.geometry.kind) {
        case ColliderGeometry::Kind::Box:
            shape.kind = WorldShape::Kind::Box;
            shape.halfExtents = slot.halfExtents;
            break;
        case ColliderGeometry::Kind::Capsule: {
            shape.kind = WorldShape::Kind::Capsule;
            Vector3 axis;
            axis[slot.axis] = slot.halfSegment;
            const Vector3 offset = shape.rotation * axis;
            shape.segmentStart = shape.center - offset;
            shape.segmentEnd = shape.center + offset;
            break;
        }
        default:
            shape.kind = WorldShape::Kind::Other;
            break;
    }
    return shape;
}

bool PhysicsWorld::Impl::Overlaps(const ColliderSlot& a, const ColliderSlot& b) const {
    if (auto exact = ShapeOverlap::Test(ShapeInWorld(a), ShapeInWorld(b))) return *exact;
    return BulletOverlap(a, b);
}

// Meshes and the rarer convex pairs go through Bullet's own collision code,
// once, between stand-in objects placed like the two colliders.
bool PhysicsWorld::Impl::BulletOverlap(const ColliderSlot& a, const ColliderSlot& b) const {
    btCollisionObject first;
    first.setCollisionShape(a.shape.get());
    first.setWorldTransform(ColliderWorld(a));
    btCollisionObject second;
    second.setCollisionShape(b.shape.get());
    second.setWorldTransform(ColliderWorld(b));
    OverlapResult result;
    world->contactPairTest(&first, &second, result);
    return result.overlapping;
}

// ---------------------------------------------------------------- contacts

int PhysicsWorld::Impl::SolidAt(const PhysicsActor& actor, int childIndex) const {
    if (!actor.isBody()) return actor.colliders.empty() ? -1 : actor.colliders.front();
    if (actor.solids.empty()) return -1;
    if (actor.ownShape && childIndex >= 0 && childIndex < static_cast<int>(actor.solids.size())) {
        return actor.solids[static_cast<std::size_t>(childIndex)];
    }
    return actor.solids.front();
}

void PhysicsWorld::Impl::ContactStarted(const btPersistentManifold* manifold) {
    const PhysicsActor* actor0 = ActorOf(manifold->getBody0());
    const PhysicsActor* actor1 = ActorOf(manifold->getBody1());
    if (actor0 == nullptr || actor1 == nullptr || manifold->getNumContacts() == 0) return;
    const btManifoldPoint& point = manifold->getContactPoint(0);
    const int slot0 = SolidAt(*actor0, point.m_index0);
    const int slot1 = SolidAt(*actor1, point.m_index1);
    if (slot0 < 0 || slot1 < 0) return;
    const ColliderSlot& c0 = colliders[static_cast<std::size_t>(slot0)];
    const ColliderSlot& c1 = colliders[static_cast<std::size_t>(slot1)];
    const std::uint64_t key = PairKey(c0.serial, c1.serial);
    const bool aIsBody0 = c0.serial < c1.serial;
    bool inserted = false;
    manifoldKeys.Emplace(ManifoldKey(manifold), inserted) = ManifoldEntry{key, aIsBody0};
    ContactPairState& state = contactPairs.Emplace(key, inserted);
    if (inserted) {
        state.event = MakeEvent(PhysicsEvent::Type::CollisionEnter, aIsBody0 ? slot0 : slot1,
                                aIsBody0 ? slot1 : slot0);
    }
    if (!state.reported && state.manifolds.empty()) {
        // Still before the solver: the velocities they met with.
        state.event.relativeVelocity =
            FromBt(VelocityOf(manifold->getBody0()) - VelocityOf(manifold->getBody1())) *
            (aIsBody0 ? 1.0f : -1.0f);
    }
    state.manifolds.push_back(manifold);
    if (!state.dirty) {
        state.dirty = true;
        dirtyContacts.push_back(key);
    }
}

void PhysicsWorld::Impl::ContactEnded(const btPersistentManifold* manifold) {
    const ManifoldEntry* entry = manifoldKeys.Find(ManifoldKey(manifold));
    if (entry == nullptr) return;
    const std::uint64_t key = entry->key;
    manifoldKeys.Erase(ManifoldKey(manifold));
    ContactPairState* state = contactPairs.Find(key);
    if (state == nullptr) return;
    std::erase(state->manifolds, manifold);
    if (!state->dirty) {
        state->dirty = true;
        dirtyContacts.push_back(key);
    }
}

void PhysicsWorld::Impl::CollectContactEvents() {
    // Swapped with a list kept from step to step: the step after a level
    // clears its balls would otherwise free the list they made long.
    std::vector<std::uint64_t>& dirty = visitingContacts;
    dirty.swap(dirtyContacts);
    dirtyContacts.clear();
    for (std::uint64_t key : dirty) {
        ContactPairState* found = contactPairs.Find(key);
        if (found == nullptr) continue;
        ContactPairState& state = *found;
        state.dirty = false;
        const bool touching = !state.manifolds.empty();
        if (touching && !state.reported) {
            state.reported = true;
            PhysicsEvent event = state.event;
            event.type = PhysicsEvent::Type::CollisionEnter;
            FillContactData(event, state);
            events.push_back(std::move(event));
        } else if (!touching) {
            if (state.reported && !Forgotten(key)) {
                PhysicsEvent event = std::move(state.event);
                event.type = PhysicsEvent::Type::CollisionExit;
                events.push_back(std::move(event));
            }
            contactPairs.Erase(key);
        }
    }
}

void PhysicsWorld::Impl::FillContactData(PhysicsEvent& event, const ContactPairState& state) {
    const btPersistentManifold* manifold = state.manifolds.front();
    const bool aIsBody0 = manifoldKeys.Find(ManifoldKey(manifold))->aIsBody0;
    const btScalar sign = aIsBody0 ? 1 : -1;
    btVector3 impulse(0, 0, 0);
    for (int i = 0; i < manifold->getNumContacts(); ++i) {
        const btManifoldPoint& point = manifold->getContactPoint(i);
        ContactPoint contact;
        contact.point = FromBt((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
        contact.normal = FromBt(point.m_normalWorldOnB * sign);
        contact.separation = point.getDistance();
        event.contacts.push_back(contact);
        impulse += point.m_normalWorldOnB * sign * point.getAppliedImpulse();
    }
    event.impulse = FromBt(impulse);
}

}  // namespace engine
