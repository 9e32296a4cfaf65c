// Colliders and bodies joining and leaving the world, and which actor each
// collider belongs to.

#include "engine/physics/internal/physics_world_state.h"

#include "engine/core/game_object.h"
#include "engine/physics/internal/physics_dynamics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {

// ---------------------------------------------------------------- registration

int PhysicsWorld::Impl::NewColliderSlot(Collider& collider) {
    const int index = colliders.Acquire();
    ColliderSlot& slot = colliders[static_cast<std::size_t>(index)];
    slot.collider = &collider;
    slot.object = collider.gameObject();
    slot.transform = collider.transform();
    slot.serial = nextSerial++;
    return index;
}

int PhysicsWorld::Impl::NewBodySlot(Rigidbody& body) {
    const int index = bodies.Acquire();
    bodies[static_cast<std::size_t>(index)].body = &body;
    return index;
}

void PhysicsWorld::Impl::QueueCollider(int slotIndex) {
    ColliderSlot& slot = colliders[static_cast<std::size_t>(slotIndex)];
    slot.pending = true;
    slot.pendingEntry = static_cast<int>(pendingColliders.size());
    pendingColliders.push_back(slotIndex);
}

void PhysicsWorld::Impl::QueueBody(int slotIndex) {
    BodySlot& slot = bodies[static_cast<std::size_t>(slotIndex)];
    slot.pending = true;
    slot.pendingEntry = static_cast<int>(pendingBodies.size());
    pendingBodies.push_back(slotIndex);
}

PhysicsActor& PhysicsWorld::Impl::NewActor() {
    const int index = actors.Acquire();
    actors[static_cast<std::size_t>(index)] = std::make_unique<PhysicsActor>();
    PhysicsActor& actor = *actors[static_cast<std::size_t>(index)];
    actor.index = index;
    actor.lastChangeStep = ChangeStep();
    return actor;
}

void PhysicsWorld::Impl::DestroyActor(PhysicsActor& actor) {
    // Back in the cache, its pairs end with the object like all others.
    Unpark(actor);
    // Removing the object from Bullet releases its contacts, which reports
    // their exits through the contact-ended callback. Between syncs (a
    // component leaving) the object waits for the others that leave with it.
    if (actor.inWorld && !syncing) {
        Retire(actor);
    } else if (actor.inWorld) {
        world->removeCollisionObject(actor.object.get());
    }
    for (int slot : actor.colliders) colliders[static_cast<std::size_t>(slot)].actor = -1;
    if (actor.isBody()) bodies[static_cast<std::size_t>(actor.bodySlot)].actor = -1;
    actors.Release(actor.index);
}

void PhysicsWorld::Impl::Retire(PhysicsActor& actor) {
    // Nothing asks after this actor any more: filters and ray casts pass over
    // the object until it leaves.
    actor.object->setUserIndex(kRetiredTag);
    actor.object->setUserPointer(nullptr);
    retiredObjects.push_back(std::move(actor.object));
    if (actor.ownShape) retiredShapes.push_back(std::move(actor.ownShape));
    for (auto& shape : actor.retiredShapes) retiredShapes.push_back(std::move(shape));
    for (auto& mesh : actor.retiredMeshes) retiredMeshes.push_back(std::move(mesh));
}

void PhysicsWorld::Impl::RemoveRetiredObjects() {
    if (!retiredObjects.empty()) {
        static_cast<PhysicsDynamicsWorld*>(world.get())->RemoveObjects(retiredObjects);
        retiredObjects.clear();
        DropForgottenPairs();
    }
    retiredShapes.clear();
    retiredMeshes.clear();
}

void PhysicsWorld::Impl::Forget(ColliderSlot& slot) {
    bool inserted = false;
    forgottenSerials.Emplace(slot.serial, inserted) = slot.actor;
}

bool PhysicsWorld::Impl::Forgotten(std::uint64_t pairKey) const {
    if (forgottenSerials.empty()) return false;
    return forgottenSerials.Find(pairKey >> 32) != nullptr ||
           forgottenSerials.Find(pairKey & 0xffffffffu) != nullptr;
}

void PhysicsWorld::Impl::DetachCollider(int slotIndex) {
    ColliderSlot& slot = colliders[static_cast<std::size_t>(slotIndex)];
    if (slot.actor < 0) return;
    PhysicsActor& actor = *actors[static_cast<std::size_t>(slot.actor)];
    // Its overlaps must be found again, wherever it goes.
    Unpark(actor);
    std::erase(actor.colliders, slotIndex);
    // The compound keeps its old children until the rebuild; settings
    // applied meanwhile must not look at this collider any more.
    std::erase(actor.solids, slotIndex);
    slot.actor = -1;
    if (!actor.isBody()) {
        DestroyActor(actor);
        return;
    }
    actor.shapeDirty = true;
    actor.lastChangeStep = ChangeStep();
}

void PhysicsWorld::AddCollider(Collider& collider) {
    ++impl_->changeMarks;
    if (collider.physicsSlot_ >= 0) return;
    const int slot = impl_->NewColliderSlot(collider);
    collider.physicsSlot_ = slot;
    impl_->QueueCollider(slot);
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    ++impl_->changeMarks;
    const int slotIndex = collider.physicsSlot_;
    if (slotIndex < 0) return;
    Impl& impl = *impl_;
    ColliderSlot& slot = impl.colliders[static_cast<std::size_t>(slotIndex)];
    if (slot.actor >= 0) {
        PhysicsActor& actor = *impl.actors[static_cast<std::size_t>(slot.actor)];
        actor.retiredShapes.push_back(std::move(slot.shape));
        actor.retiredMeshes.push_back(std::move(slot.mesh));
    } else if (slot.shape) {
        // The object of the body it left may still point at its shape.
        impl.retiredShapes.push_back(std::move(slot.shape));
        impl.retiredMeshes.push_back(std::move(slot.mesh));
    }
    impl.Forget(slot);
    impl.DetachCollider(slotIndex);
    if (slot.pending) impl.pendingColliders[static_cast<std::size_t>(slot.pendingEntry)] = -1;
    impl.colliders.Release(slotIndex);
    collider.physicsSlot_ = -1;
}

void PhysicsWorld::ColliderChanged(Collider& collider) {
    ++impl_->changeMarks;
    ColliderSlot* slot = impl_->SlotOf(collider);
    if (slot == nullptr) return;
    slot->geometryDirty = true;
    slot->meshErrorLogged = false;
    if (slot->actor >= 0) {
        PhysicsActor& actor = *impl_->actors[static_cast<std::size_t>(slot->actor)];
        actor.shapeDirty = true;
        actor.lastChangeStep = impl_->ChangeStep();
    }
}

void PhysicsWorld::AddBody(Rigidbody& body) {
    ++impl_->changeMarks;
    if (body.physicsSlot_ >= 0) return;
    const int slot = impl_->NewBodySlot(body);
    body.physicsSlot_ = slot;
    impl_->QueueBody(slot);
}

void PhysicsWorld::RemoveBody(Rigidbody& body) {
    ++impl_->changeMarks;
    const int slotIndex = body.physicsSlot_;
    if (slotIndex < 0) return;
    Impl& impl = *impl_;
    BodySlot& slot = impl.bodies[static_cast<std::size_t>(slotIndex)];
    if (slot.actor >= 0) {
        PhysicsActor& actor = *impl.actors[static_cast<std::size_t>(slot.actor)];
        // Its colliders look for another body (or stand alone) at the next sync.
        for (int colliderSlot : actor.colliders) {
            ColliderSlot& attached = impl.colliders[static_cast<std::size_t>(colliderSlot)];
            // They stand alone or join another body as new colliders.
            impl.Forget(attached);
            attached.serial = impl.nextSerial++;
            impl.QueueCollider(colliderSlot);
        }
        impl.DestroyActor(actor);
    }
    if (slot.pending) impl.pendingBodies[static_cast<std::size_t>(slot.pendingEntry)] = -1;
    impl.bodies.Release(slotIndex);
    body.physicsSlot_ = -1;
}

void PhysicsWorld::BodySettingsChanged(Rigidbody& body) {
    ++impl_->changeMarks;
    if (PhysicsActor* actor = impl_->BodyActor(body)) {
        actor->settingsDirty = true;
        if (actor->inWorld) impl_->ApplyBodySettings(*actor);
    }
}

Rigidbody* PhysicsWorld::Impl::NearestBody(const Collider& collider) const {
    for (Transform* node = collider.transform(); node != nullptr; node = node->parent()) {
        for (Rigidbody* body : node->gameObject()->GetComponents<Rigidbody>()) {
            if (body->physicsSlot_ >= 0) return body;
        }
    }
    return nullptr;
}

void PhysicsWorld::Impl::ProcessPending() {
    // Bodies first, so that their colliders find them.
    const std::vector<int> newBodies = std::exchange(pendingBodies, {});
    for (int slot : newBodies) {
        if (slot >= 0) AttachPendingBody(slot);
    }
    const std::vector<int> newColliders = std::exchange(pendingColliders, {});
    for (int slot : newColliders) {
        if (slot >= 0) AttachPendingCollider(slot);
    }
}

void PhysicsWorld::Impl::AttachPendingBody(int bodySlotIndex) {
    BodySlot& bodySlot = bodies[static_cast<std::size_t>(bodySlotIndex)];
    if (!bodySlot.pending || bodySlot.body == nullptr) return;
    bodySlot.pending = false;
    bodySlot.pendingEntry = -1;
    PhysicsActor& actor = NewActor();
    actor.bodySlot = bodySlotIndex;
    actor.owner = bodySlot.body->transform();
    actor.ownerObject = bodySlot.body->gameObject();
    bodySlot.actor = actor.index;
    // Colliders below that belonged to another body or stood alone move over.
    for (Collider* collider : bodySlot.body->GetComponentsInChildren<Collider>()) {
        const int slotIndex = collider->physicsSlot_;
        if (slotIndex < 0) continue;
        ColliderSlot& slot = colliders[static_cast<std::size_t>(slotIndex)];
        if (slot.pending || slot.actor == actor.index) continue;
        if (NearestBody(*collider) != bodySlot.body) continue;
        DetachCollider(slotIndex);
        QueueCollider(slotIndex);
    }
}

void PhysicsWorld::Impl::AttachPendingCollider(int slotIndex) {
    ColliderSlot& slot = colliders[static_cast<std::size_t>(slotIndex)];
    if (!slot.pending || slot.collider == nullptr) return;
    slot.pending = false;
    slot.pendingEntry = -1;
    PhysicsActor* actor = nullptr;
    if (Rigidbody* body = NearestBody(*slot.collider)) {
        const int actorIndex = bodies[static_cast<std::size_t>(body->physicsSlot_)].actor;
        if (actorIndex >= 0) actor = actors[static_cast<std::size_t>(actorIndex)].get();
    }
    if (actor == nullptr) {
        actor = &NewActor();
        actor->owner = slot.transform;
        actor->ownerObject = slot.object;
    }
    actor->colliders.push_back(slotIndex);
    actor->shapeDirty = true;
    actor->lastChangeStep = ChangeStep();
    slot.actor = actor->index;
    slot.localVersion = 0;
    if (!slot.shape) slot.geometryDirty = true;
}

ColliderSlot* PhysicsWorld::Impl::SlotOf(const Collider& collider) {
    if (collider.physicsSlot_ < 0) return nullptr;
    return &colliders[static_cast<std::size_t>(collider.physicsSlot_)];
}

PhysicsActor* PhysicsWorld::Impl::BodyActor(const Rigidbody& body) const {
    if (body.physicsSlot_ < 0) return nullptr;
    const int actorIndex = bodies[static_cast<std::size_t>(body.physicsSlot_)].actor;
    return actorIndex >= 0 ? actors[static_cast<std::size_t>(actorIndex)].get() : nullptr;
}

Rigidbody* PhysicsWorld::AttachedBody(const Collider& collider) const {
    const ColliderSlot* slot = impl_->SlotOf(collider);
    if (slot == nullptr) return nullptr;
    if (slot->actor < 0) return impl_->NearestBody(collider);
    const PhysicsActor& actor = *impl_->actors[static_cast<std::size_t>(slot->actor)];
    return actor.isBody() ? impl_->bodies[static_cast<std::size_t>(actor.bodySlot)].body : nullptr;
}

}  // namespace engine
