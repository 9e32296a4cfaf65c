// Bringing Bullet in line with the transforms and layers before a step or a
// query.

#include "engine/physics/internal/physics_world_state.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/internal/physics_dynamics_world.h"

namespace engine {

// ---------------------------------------------------------------- sync

namespace {

// Each step, for every actor: its own helper with internal linkage, so that
// the compiler keeps it inside the loop of Sync.
void SyncActor(PhysicsWorld::Impl& impl, PhysicsActor& actor) {
    const std::uint64_t version = ChainVersion(actor.owner, nullptr, nullptr);
    if (actor.ownCollidersOnly && version == actor.version &&
        actor.ownerObject->layer() == actor.ownLayer && !actor.shapeDirty && !actor.settingsDirty &&
        !actor.moveTargetPending && actor.lastChangeStep < impl.ChangeStep()) {
        return;
    }
    const bool ownerMoved = version != actor.version;
    actor.version = version;
    bool layersChanged = false;
    // Backwards: a collider found re-parented away leaves the list.
    for (std::size_t i = actor.colliders.size(); i-- > 0;) {
        ColliderSlot& slot = impl.colliders[static_cast<std::size_t>(actor.colliders[i])];
        const int layer = slot.object->layer();
        if (layer != slot.layer) {
            slot.layer = layer;
            layersChanged = true;
        }
        impl.SyncColliderPlacement(actor, slot, ownerMoved);
    }
    actor.ownLayer = actor.ownerObject->layer();
    if (layersChanged) {
        impl.RefreshActorMasks(actor);
        actor.lastChangeStep = impl.ChangeStep();
        if (actor.inWorld) impl.Refilter(actor);
    }
    if (ownerMoved && actor.inWorld) {
        impl.PlaceActorInBullet(actor);
        actor.lastChangeStep = impl.ChangeStep();
    }
}

}  // namespace

void PhysicsWorld::SyncTransforms() {
    impl_->Sync();
    impl_->queryScanFrame = Time::frameCount();
    impl_->queryScanStep = impl_->step;
    impl_->queryScanMarks = impl_->changeMarks;
}

// Casting once per ball (the paint step) must not scan every body each time.
void PhysicsWorld::Impl::SyncForQuery() {
    const int frame = Time::frameCount();
    if (frame == queryScanFrame && step == queryScanStep && changeMarks == queryScanMarks) return;
    Sync();
    queryScanFrame = frame;
    queryScanStep = step;
    queryScanMarks = changeMarks;
}

void PhysicsWorld::Impl::Sync() {
    // First, so that no shape a retired object points at is rebuilt while it
    // is still in Bullet.
    RemoveRetiredObjects();
    syncing = true;
    ProcessPending();
    for (std::size_t i = 0; i < actors.size(); ++i) {
        PrefetchAhead(i);
        if (actors[i]) SyncActor(*this, *actors[i]);
        PhysicsActor* actor = actors[i].get();
        if (actor != nullptr && actor->shapeDirty) RebuildActor(*actor);
        actor = actors[i].get();  // a static collider left without a shape is gone
        if (actor == nullptr) continue;
        if (actor->isBody() && actor->settingsDirty) ApplyBodySettings(*actor);
        if (actor->moveTargetPending) ApplyMoveTarget(*actor);
        // Changed without waking (a collider moved within a sleeping body):
        // its pairs are looked at again.
        if (actor->lastChangeStep >= ChangeStep()) Unpark(*actor);
    }
    syncing = false;
}

void PhysicsWorld::Impl::ApplyMoveTarget(PhysicsActor& actor) {
    actor.moveTargetPending = false;
    btRigidBody& rigid = *actor.rigid();
    rigid.setWorldTransform(actor.moveTarget);
    if (!actor.immovable) rigid.setInterpolationWorldTransform(actor.moveTarget);
    // Code placed it: its frozen axes hold the new place.
    actor.frozenOrigin = actor.moveTarget.getOrigin();
    actor.frozenRotation = actor.moveTarget.getRotation();
    rigid.activate(true);
    actor.movedByCode = true;
    actor.writeBackPending = true;
    actor.lastChangeStep = ChangeStep();
}

btTransform PhysicsWorld::Impl::OwnerPose(const PhysicsActor& actor) const {
    return Pose(actor.owner->position(), actor.owner->rotation());
}

void PhysicsWorld::Impl::SyncColliderPlacement(PhysicsActor& actor, ColliderSlot& slot,
                                               bool ownerMoved) {
    Transform* own = slot.transform;
    bool underOwner = true;
    // A collider on the actor's own object keeps one version: only the
    // owner's moves, handled by the actor, can change anything.
    const std::uint64_t localVersion =
        own == actor.owner ? 1 : ChainVersion(own, actor.owner, &underOwner);
    if (!underOwner) {
        // Re-parented away from its body: look for its body again.
        const int slotIndex = colliders.IndexOf(slot);
        DetachCollider(slotIndex);
        QueueCollider(slotIndex);
        return;
    }
    if (!ownerMoved && localVersion == slot.localVersion && !slot.geometryDirty) return;
    slot.localVersion = localVersion;
    // A new centre moves the collider within its actor.
    if (slot.geometryDirty) slot.geometry = slot.collider->geometry();
    const Vector3 scale = Abs(own->lossyScale());
    if (!(scale == slot.scale)) {
        slot.scale = scale;
        slot.geometryDirty = true;
    }
    if (slot.mesh && slot.geometry.mesh && slot.geometry.mesh->version() != slot.meshVersion) {
        slot.geometryDirty = true;
    }
    const Vector3 center = Vector3::Scale(slot.geometry.center, scale);
    btTransform local(btQuaternion::getIdentity(), ToBt(center));
    if (own != actor.owner) {
        const btTransform colliderWorld =
            Pose(own->position() + own->rotation() * center, own->rotation());
        local = OwnerPose(actor).inverse() * colliderWorld;
    }
    const bool poseChanged = !(local.getOrigin() == slot.localPose.getOrigin()) ||
                             !(local.getRotation() == slot.localPose.getRotation());
    slot.localPose = local;
    slot.identityPose =
        local.getOrigin().length2() < 1e-12f && std::fabs(local.getRotation().getW()) > 1 - 1e-7f;
    if (poseChanged && actor.isBody() && !slot.isTrigger && !slot.geometryDirty) {
        MoveCompoundChild(actor, slot);
    }
    if (slot.geometryDirty) actor.shapeDirty = true;
    if (poseChanged) actor.lastChangeStep = ChangeStep();
}

// A solid child that moved within its body: moved in place within the
// compound when there is one, else the body's shape is put together again.
void PhysicsWorld::Impl::MoveCompoundChild(PhysicsActor& actor, const ColliderSlot& slot) {
    const int slotIndex = colliders.IndexOf(slot);
    const auto child = std::find(actor.solids.begin(), actor.solids.end(), slotIndex);
    auto* compound = actor.ownShape && actor.ownShape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE
                         ? static_cast<btCompoundShape*>(actor.ownShape.get())
                         : nullptr;
    if (compound == nullptr || child == actor.solids.end()) {
        actor.shapeDirty = true;
        return;
    }
    compound->updateChildTransform(static_cast<int>(child - actor.solids.begin()), slot.localPose);
}

// Puts the Bullet object where the owner transform says, as a teleport.
void PhysicsWorld::Impl::PlaceActorInBullet(PhysicsActor& actor) {
    const btTransform pose = OwnerPose(actor);
    if (!actor.isBody()) {
        const ColliderSlot& slot = colliders[static_cast<std::size_t>(actor.colliders.front())];
        actor.object->setWorldTransform(pose * slot.localPose);
        static_cast<PhysicsDynamicsWorld*>(world.get())->UpdateObjectAabb(actor.object.get());
        return;
    }
    btRigidBody& rigid = *actor.rigid();
    rigid.setWorldTransform(pose);
    rigid.setInterpolationWorldTransform(pose);
    actor.frozenOrigin = pose.getOrigin();
    actor.frozenRotation = pose.getRotation();
    if (actor.immovable) {
        rigid.setActivationState(ACTIVE_TAG);
        actor.movedByCode = true;
    }
    static_cast<PhysicsDynamicsWorld*>(world.get())->UpdateObjectAabb(&rigid);
}

void PhysicsWorld::Impl::RefreshActorMasks(PhysicsActor& actor) {
    actor.layers = actor.collidesWith = actor.solidLayers = actor.solidCollidesWith = 0;
    actor.triggerCollidesWith = 0;
    actor.concaveSolid = false;
    actor.hasSolid = actor.hasTrigger = false;
    for (int slotIndex : actor.colliders) {
        const ColliderSlot& slot = colliders[static_cast<std::size_t>(slotIndex)];
        if (!slot.shape) continue;
        const std::uint32_t bit = LayerCollisionMatrix::Bit(slot.layer);
        const std::uint32_t row = layerMatrix.Row(slot.layer);
        actor.layers |= bit;
        actor.collidesWith |= row;
        if (slot.isTrigger) {
            actor.hasTrigger = true;
            actor.triggerCollidesWith |= row;
        } else {
            actor.hasSolid = true;
            actor.solidLayers |= bit;
            actor.solidCollidesWith |= row;
            if (slot.geometry.kind == ColliderGeometry::Kind::Mesh && !slot.geometry.convex) {
                actor.concaveSolid = true;
            }
        }
    }
    actor.hasAttachedTriggers = actor.isBody() && actor.hasTrigger;
    actor.ownCollidersOnly =
        std::all_of(actor.colliders.begin(), actor.colliders.end(), [&](int i) {
            const ColliderSlot& slot = colliders[static_cast<std::size_t>(i)];
            return slot.transform == actor.owner &&
                   slot.geometry.kind != ColliderGeometry::Kind::Mesh;
        });
    if (actor.isBody()) {
        const Rigidbody& body = *bodies[static_cast<std::size_t>(actor.bodySlot)].body;
        actor.dynamic = !body.isKinematic();
    }
    PublishFilterData(actor);
}

void PhysicsWorld::Impl::PublishFilterData(PhysicsActor& actor) {
    if (!actor.object) return;
    int flags = 0;
    if (actor.hasSolid) flags |= kFlagSolid;
    if (actor.hasTrigger) flags |= kFlagTrigger;
    if (actor.isBody()) flags |= kFlagBody;
    if (actor.dynamic) flags |= kFlagDynamic;
    actor.object->setUserIndex2(flags);
    if (btBroadphaseProxy* proxy = actor.object->getBroadphaseHandle()) {
        proxy->m_collisionFilterGroup = static_cast<int>(actor.solidLayers);
        proxy->m_collisionFilterMask = static_cast<int>(actor.solidCollidesWith);
    }
}

}  // namespace engine
