// Bullet shapes from the colliders' geometry, the actors' Bullet objects and
// their body settings.

#include "engine/physics/internal/physics_world_state.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/physics/internal/physics_dynamics_world.h"

namespace engine {

// ---------------------------------------------------------------- shapes

void PhysicsWorld::Impl::BuildColliderShape(ColliderSlot& slot) {
    slot.geometryDirty = false;
    slot.geometry = slot.collider->geometry();
    slot.isTrigger = slot.collider->isTrigger();
    slot.layer = slot.object->layer();
    const ColliderGeometry& g = slot.geometry;
    const Vector3& s = slot.scale;
    slot.mesh.reset();
    switch (g.kind) {
        case ColliderGeometry::Kind::Sphere: {
            slot.radius = std::max(g.radius * MaxComponent(s), 1e-4f);
            slot.shape = std::make_unique<btSphereShape>(slot.radius);
            break;
        }
        case ColliderGeometry::Kind::Box: {
            slot.halfExtents =
                Vector3::Max(Vector3::Scale(g.size, s) * 0.5f, Vector3::one() * 1e-4f);
            auto box = std::make_unique<btBoxShape>(ToBt(slot.halfExtents));
            const float smallest =
                std::min(slot.halfExtents.x, std::min(slot.halfExtents.y, slot.halfExtents.z));
            box->setMargin(std::min(Tuning::kBoxMargin, btScalar(0.2f * smallest)));
            slot.shape = std::move(box);
            break;
        }
        case ColliderGeometry::Kind::Capsule: {
            slot.axis = g.direction;
            const float axisScale = s[g.direction];
            const float sideScale = std::max(s[(g.direction + 1) % 3], s[(g.direction + 2) % 3]);
            slot.radius = std::max(g.radius * sideScale, 1e-4f);
            const float height = std::max(g.height * axisScale, 2.0f * slot.radius);
            slot.halfSegment = 0.5f * height - slot.radius;
            const btScalar cylinder = 2.0f * slot.halfSegment;
            if (g.direction == 0) {
                slot.shape = std::make_unique<btCapsuleShapeX>(slot.radius, cylinder);
            } else if (g.direction == 2) {
                slot.shape = std::make_unique<btCapsuleShapeZ>(slot.radius, cylinder);
            } else {
                slot.shape = std::make_unique<btCapsuleShape>(slot.radius, cylinder);
            }
            break;
        }
        case ColliderGeometry::Kind::Mesh:
            slot.shape = g.mesh ? BuildMeshShape(slot, *g.mesh, s) : nullptr;
            if (!slot.shape && !slot.meshErrorLogged) {
                slot.meshErrorLogged = true;
                const std::string problem = g.mesh ? g.mesh->Problem() : std::string();
                Debug::LogError("MeshCollider: no usable mesh" +
                                    (problem.empty() ? std::string() : " (" + problem + ")") +
                                    "; the collider is ignored",
                                slot.collider);
            }
            break;
    }
    if (slot.shape) slot.shape->setUserIndex(colliders.IndexOf(slot));
}

std::unique_ptr<btCollisionShape> PhysicsWorld::Impl::BuildMeshShape(ColliderSlot& slot,
                                                                     const MeshGeometry& mesh,
                                                                     const Vector3& scale) {
    if (mesh.vertices.empty() || mesh.triangles.size() < 3 || !mesh.Problem().empty()) {
        return nullptr;
    }
    slot.meshVersion = mesh.version();
    auto data = std::make_unique<ColliderMeshData>();
    data->vertices.reserve(mesh.vertices.size() * 3);
    for (const Vector3& vertex : mesh.vertices) {
        const Vector3 scaled = Vector3::Scale(vertex, scale);
        data->vertices.insert(data->vertices.end(), {scaled.x, scaled.y, scaled.z});
    }
    if (slot.geometry.convex) {
        auto hull = std::make_unique<btConvexHullShape>(
            data->vertices.data(), static_cast<int>(mesh.vertices.size()), 3 * sizeof(btScalar));
        hull->optimizeConvexHull();
        hull->setMargin(Tuning::kHullMargin);
        slot.mesh = std::move(data);
        return hull;
    }
    data->indices = mesh.triangles;
    data->indices.resize(data->indices.size() / 3 * 3);
    data->array = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(data->indices.size() / 3), data->indices.data(), 3 * sizeof(int),
        static_cast<int>(mesh.vertices.size()), data->vertices.data(), 3 * sizeof(btScalar));
    auto shape = std::make_unique<btBvhTriangleMeshShape>(data->array.get(), true);
    slot.mesh = std::move(data);
    return shape;
}

btCollisionShape* PhysicsWorld::Impl::ActorShape(PhysicsActor& actor) {
    if (!actor.isBody()) {
        return colliders[static_cast<std::size_t>(actor.colliders.front())].shape.get();
    }
    actor.solids.clear();
    for (int slotIndex : actor.colliders) {
        const ColliderSlot& slot = colliders[static_cast<std::size_t>(slotIndex)];
        if (!slot.isTrigger && slot.shape) actor.solids.push_back(slotIndex);
    }
    if (actor.solids.empty()) {
        // Only triggers, or nothing: the body still needs a shape to exist.
        actor.ownShape = std::make_unique<btEmptyShape>();
        return actor.ownShape.get();
    }
    if (actor.solids.size() == 1) {
        const ColliderSlot& only = colliders[static_cast<std::size_t>(actor.solids.front())];
        if (only.identityPose) return only.shape.get();
    }
    auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(actor.solids.size()));
    for (int slotIndex : actor.solids) {
        const ColliderSlot& slot = colliders[static_cast<std::size_t>(slotIndex)];
        compound->addChildShape(slot.localPose, slot.shape.get());
    }
    actor.ownShape = std::move(compound);
    return actor.ownShape.get();
}

// Brings the Bullet object in line with the actor's colliders: shapes rebuilt
// where their geometry changed, the body's shape put together again, and the
// object added to the world if it was not yet.
void PhysicsWorld::Impl::RebuildActor(PhysicsActor& actor) {
    Unpark(actor);
    if (!actor.isBody() && actor.colliders.empty()) {
        DestroyActor(actor);
        return;
    }
    // Old shapes stay alive until Bullet no longer refers to them.
    std::vector<std::unique_ptr<btCollisionShape>> retired;
    std::vector<std::unique_ptr<ColliderMeshData>> retiredMeshes;
    for (int slotIndex : actor.colliders) {
        ColliderSlot& slot = colliders[static_cast<std::size_t>(slotIndex)];
        // A collider whose mesh was refused waits for new geometry.
        if (!slot.geometryDirty && (slot.shape || slot.meshErrorLogged)) {
            slot.isTrigger = slot.collider->isTrigger();
            continue;
        }
        retired.push_back(std::move(slot.shape));
        retiredMeshes.push_back(std::move(slot.mesh));
        BuildColliderShape(slot);
    }
    std::unique_ptr<btCollisionShape> oldOwnShape = std::move(actor.ownShape);
    RefreshActorMasks(actor);
    btCollisionShape* shape = ActorShape(actor);
    if (shape == nullptr) {
        // A static collider without a usable shape: nothing to simulate.
        if (actor.inWorld) world->removeCollisionObject(actor.object.get());
        actor.inWorld = false;
        actor.object.reset();
        actor.shapeDirty = false;
        return;
    }
    if (!actor.object) {
        CreateBulletObject(actor, shape);
    } else if (shape != actor.object->getCollisionShape()) {
        actor.object->setCollisionShape(shape);
        // Cached pair algorithms were made for the old shape.
        broadphase->getOverlappingPairCache()->cleanProxyFromPairs(
            actor.object->getBroadphaseHandle(), dispatcher.get());
    }
    const bool trigger = !actor.hasSolid;
    int flags = actor.object->getCollisionFlags();
    flags = trigger ? flags | btCollisionObject::CF_NO_CONTACT_RESPONSE
                    : flags & ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
    actor.object->setCollisionFlags(flags);
    actor.shapeDirty = false;
    actor.retiredShapes.clear();
    actor.retiredMeshes.clear();
    actor.lastChangeStep = ChangeStep();
    PublishFilterData(actor);
    if (!actor.isBody()) PlaceActorInBullet(actor);
    if (actor.isBody()) ApplyBodySettings(actor);
    Refilter(actor);
}

void PhysicsWorld::Impl::CreateBulletObject(PhysicsActor& actor, btCollisionShape* shape) {
    if (actor.isBody()) {
        btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, shape);
        info.m_friction = Tuning::kFriction;
        info.m_restitution = Tuning::kRestitution;
        auto rigid = std::make_unique<btRigidBody>(info);
        rigid->setWorldTransform(OwnerPose(actor));
        rigid->setInterpolationWorldTransform(rigid->getWorldTransform());
        // Gravity is set per body (useGravity), never by the world.
        int flags = rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY;
        if (!Tuning::kGyroscopicForces) flags &= ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;
        rigid->setFlags(flags);
        // Added as kinematic so that Bullet files it among the moving bodies;
        // the settings below make it what the Rigidbody asks for.
        rigid->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
        actor.object = std::move(rigid);
    } else {
        actor.object = std::make_unique<btCollisionObject>();
        actor.object->setCollisionShape(shape);
        actor.object->setFriction(Tuning::kFriction);
        actor.object->setRestitution(Tuning::kRestitution);
        actor.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    }
    actor.object->setUserIndex(kActorTag);
    actor.object->setUserPointer(&actor);
    actor.version = ChainVersion(actor.owner, nullptr, nullptr);
    if (actor.isBody()) {
        actor.immovable = true;
        world->addRigidBody(actor.rigid(), -1, -1);
    } else {
        const ColliderSlot& slot = colliders[static_cast<std::size_t>(actor.colliders.front())];
        actor.object->setWorldTransform(OwnerPose(actor) * slot.localPose);
        world->addCollisionObject(actor.object.get(), -1, -1);
        // Static objects are moved by the world itself when code moves them.
        actor.object->setActivationState(ISLAND_SLEEPING);
    }
    actor.inWorld = true;
    actor.settingsDirty = true;
    const btTransform pose = OwnerPose(actor);
    actor.frozenOrigin = pose.getOrigin();
    actor.frozenRotation = pose.getRotation();
}

float PhysicsWorld::Impl::SmallestSolidRadius(const PhysicsActor& actor) const {
    float smallest = BT_LARGE_FLOAT;
    for (int slotIndex : actor.solids) {
        const ColliderSlot& slot = colliders[static_cast<std::size_t>(slotIndex)];
        btVector3 center;
        btScalar radius;
        slot.shape->getBoundingSphere(center, radius);
        if (slot.geometry.kind == ColliderGeometry::Kind::Sphere ||
            slot.geometry.kind == ColliderGeometry::Kind::Capsule) {
            radius = slot.radius;
        } else if (slot.geometry.kind == ColliderGeometry::Kind::Box) {
            radius = std::min(slot.halfExtents.x, std::min(slot.halfExtents.y, slot.halfExtents.z));
        }
        smallest = std::min(smallest, float(radius));
    }
    return smallest == BT_LARGE_FLOAT ? 0.0f : smallest;
}

void PhysicsWorld::Impl::ApplyBodySettings(PhysicsActor& actor) {
    actor.settingsDirty = false;
    const Rigidbody& body = *bodies[static_cast<std::size_t>(actor.bodySlot)].body;
    btRigidBody& rigid = *actor.rigid();
    const bool wasImmovable = actor.immovable;
    const bool wasDynamic = actor.dynamic;
    actor.dynamic = !body.isKinematic();
    actor.immovable =
        body.isKinematic() || HasConstraints(body.constraints(), RigidbodyConstraints::FreezeAll);
    if (!actor.immovable && actor.concaveSolid) {
        if (!actor.concaveLogged) {
            actor.concaveLogged = true;
            Debug::LogError(
                "Rigidbody: a concave MeshCollider cannot move dynamically; the body stays "
                "kinematic (make the mesh convex)",
                &body);
        }
        actor.immovable = true;
    }
    if (actor.immovable) {
        rigid.setMassProps(0, btVector3(0, 0, 0));
        rigid.setCollisionFlags((rigid.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                btCollisionObject::CF_KINEMATIC_OBJECT);
        rigid.setLinearVelocity(btVector3(0, 0, 0));
        rigid.setAngularVelocity(btVector3(0, 0, 0));
        rigid.setInterpolationWorldTransform(rigid.getWorldTransform());
        rigid.setCcdMotionThreshold(0);
        if (!wasImmovable || rigid.getActivationState() == DISABLE_DEACTIVATION) {
            rigid.forceActivationState(ISLAND_SLEEPING);
        }
    } else {
        ApplyDynamicSettings(actor, rigid, body, wasImmovable);
        if (wasImmovable) {
            rigid.setLinearVelocity(ToBt(body.velocity_) * rigid.getLinearFactor());
            rigid.setAngularVelocity(ToBt(body.angularVelocity_) * rigid.getAngularFactor());
        }
    }
    actor.constraints = body.constraints();
    PublishFilterData(actor);
    if (wasImmovable != actor.immovable || wasDynamic != actor.dynamic) {
        actor.lastChangeStep = ChangeStep();
        Refilter(actor);
    }
}

void PhysicsWorld::Impl::ApplyDynamicSettings(PhysicsActor& actor, btRigidBody& rigid,
                                              const Rigidbody& body, bool wasImmovable) {
    const RigidbodyConstraints c = body.constraints();
    const btVector3 linearFactor(HasConstraints(c, RigidbodyConstraints::FreezePositionX) ? 0 : 1,
                                 HasConstraints(c, RigidbodyConstraints::FreezePositionY) ? 0 : 1,
                                 HasConstraints(c, RigidbodyConstraints::FreezePositionZ) ? 0 : 1);
    const btVector3 angularFactor(HasConstraints(c, RigidbodyConstraints::FreezeRotationX) ? 0 : 1,
                                  HasConstraints(c, RigidbodyConstraints::FreezeRotationY) ? 0 : 1,
                                  HasConstraints(c, RigidbodyConstraints::FreezeRotationZ) ? 0 : 1);
    btVector3 inertia(0, 0, 0);
    if (!actor.solids.empty()) {
        actor.object->getCollisionShape()->calculateLocalInertia(body.mass(), inertia);
    } else {
        btSphereShape(0.5f).calculateLocalInertia(body.mass(), inertia);
    }
    rigid.setCollisionFlags(rigid.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT |
                                                          btCollisionObject::CF_STATIC_OBJECT));
    // Factors first: setMassProps folds the linear factor into the mass.
    rigid.setLinearFactor(linearFactor);
    rigid.setAngularFactor(angularFactor);
    rigid.setMassProps(body.mass(), inertia);
    rigid.updateInertiaTensor();
    // The original engine's drag divides the velocity by (1 + drag * dt) each
    // step; Bullet multiplies by (1 - d)^dt. d = 1 - e^-drag matches them.
    rigid.setDamping(1 - std::exp(-body.drag()), 1 - std::exp(-body.angularDrag()));
    rigid.setGravity(body.useGravity() ? ToBt(gravityValue) : btVector3(0, 0, 0));
    rigid.setLinearVelocity(rigid.getLinearVelocity() * linearFactor);
    rigid.setAngularVelocity(rigid.getAngularVelocity() * angularFactor);
    const bool continuous = body.collisionDetectionMode() != CollisionDetectionMode::Discrete;
    const float radius = SmallestSolidRadius(actor);
    rigid.setCcdMotionThreshold(continuous && radius > 0 ? radius * Tuning::kCcdMotionShare : 0);
    rigid.setCcdSweptSphereRadius(radius * Tuning::kCcdSweptShare);
    if (actor.constraints != c || wasImmovable) {
        actor.frozenOrigin = rigid.getWorldTransform().getOrigin();
        actor.frozenRotation = rigid.getWorldTransform().getRotation();
    }
    rigid.forceActivationState(DISABLE_DEACTIVATION);
}

// Makes the broadphase look at the object's pairs again after the rules that
// decide them changed.
void PhysicsWorld::Impl::Refilter(PhysicsActor& actor) {
    if (!actor.inWorld) return;
    Unpark(actor);
    btBroadphaseProxy* proxy = actor.object->getBroadphaseHandle();
    if (proxy == nullptr) return;
    btVector3 min, max;
    static_cast<PhysicsDynamicsWorld*>(world.get())->ComputeAabb(actor, *actor.object, min, max);
    broadphase->setAabbForceUpdate(proxy, min, max, dispatcher.get());
}

}  // namespace engine
