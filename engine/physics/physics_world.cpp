// The physics world: setting Bullet up, and what the world does for bodies
// and for the global settings. The other parts are in physics_world_*.cpp.

#include "engine/physics/internal/physics_world_state.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include "engine/core/player_loop.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/physics/internal/pair_filter.h"
#include "engine/physics/internal/persistent_sphere_sphere.h"
#include "engine/physics/internal/physics_dispatcher.h"
#include "engine/physics/internal/physics_dynamics_world.h"

namespace engine {

namespace {

PhysicsWorld::Impl* gActive = nullptr;

void OnContactStarted(btPersistentManifold* const& manifold) {
    if (gActive != nullptr) gActive->ContactStarted(manifold);
}

void OnContactEnded(btPersistentManifold* const& manifold) {
    if (gActive != nullptr) gActive->ContactEnded(manifold);
}

}  // namespace

// ---------------------------------------------------------------- set-up

PhysicsWorld::Impl::Impl() {
    gDbvtMargin = Tuning::kBroadphaseMargin;
    gContactBreakingThreshold = kContactThreshold;
    configuration = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<PhysicsDispatcher>(configuration.get(), *this);
    sphereSphere = std::make_unique<PersistentSphereSphere::CreateFunc>();
    dispatcher->registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE,
                                            sphereSphere.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    filter = std::make_unique<PairFilter>(*this);
    broadphase->getOverlappingPairCache()->setOverlapFilterCallback(filter.get());
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<PhysicsDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                   configuration.get(), *this);
    world->setGravity(ToBt(gravityValue));
    world->setForceUpdateAllAabbs(false);
    world->getSolverInfo().m_numIterations = Tuning::kSolverIterations;
    gActive = this;
    gContactStartedCallback = &OnContactStarted;
    gContactEndedCallback = &OnContactEnded;
}

PhysicsWorld::Impl::~Impl() {
    for (auto& actor : actors) {
        if (actor) DestroyActor(*actor);
    }
    RemoveRetiredObjects();
    if (gActive == this) gActive = nullptr;
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Instance() {
    static PhysicsWorld* instance = [] {
        auto* created = new PhysicsWorld();
        PlayerLoop::SetHook(PlayerLoop::Phase::PhysicsStep, "physics",
                            [] { PhysicsWorld::Instance().Step(Time::fixedDeltaTime()); });
        PlayerLoop::SetHook(PlayerLoop::Phase::EndOfFrame, "physics",
                            [] { PhysicsWorld::Instance().RemoveDeparted(); });
        Runtime::SetResetHook("physics", [] { PhysicsWorld::Instance().Clear(); });
        return created;
    }();
    return *instance;
}

void PhysicsWorld::RemoveDeparted() { impl_->RemoveRetiredObjects(); }

void PhysicsWorld::Clear() {
    impl_.reset();
    impl_ = std::make_unique<Impl>();
}

// ---------------------------------------------------------------- bodies

bool PhysicsWorld::Velocity(const Rigidbody& body, Vector3& linear, Vector3& angular) const {
    const PhysicsActor* actor = impl_->BodyActor(body);
    if (actor == nullptr || !actor->inWorld || actor->immovable) return false;
    linear = FromBt(actor->rigid()->getLinearVelocity());
    angular = FromBt(actor->rigid()->getAngularVelocity());
    return true;
}

void PhysicsWorld::SetVelocity(Rigidbody& body, const Vector3* linear, const Vector3* angular) {
    PhysicsActor* actor = impl_->BodyActor(body);
    if (actor == nullptr || !actor->inWorld || actor->immovable) return;
    btRigidBody& rigid = *actor->rigid();
    if (linear != nullptr) rigid.setLinearVelocity(ToBt(*linear) * rigid.getLinearFactor());
    if (angular != nullptr) rigid.setAngularVelocity(ToBt(*angular) * rigid.getAngularFactor());
}

void PhysicsWorld::MoveBody(Rigidbody& body, const Vector3* position, const Quaternion* rotation) {
    ++impl_->changeMarks;
    PhysicsActor* actor = impl_->BodyActor(body);
    if (actor == nullptr || !actor->inWorld) return;
    btTransform target =
        actor->moveTargetPending ? actor->moveTarget : actor->rigid()->getWorldTransform();
    if (position != nullptr) target.setOrigin(ToBt(*position));
    if (rotation != nullptr) target.setRotation(ToBt(rotation->normalized()));
    actor->moveTarget = target;
    actor->moveTargetPending = true;
}

void PhysicsWorld::AddForce(Rigidbody& body, const Vector3& force, const Vector3* atPosition,
                            ForceMode mode) {
    PhysicsActor* actor = impl_->BodyActor(body);
    if (actor == nullptr || !actor->inWorld || actor->immovable) return;
    btRigidBody& rigid = *actor->rigid();
    btVector3 value = ToBt(force);
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
        value *= body.mass();
    }
    const btVector3 offset = atPosition != nullptr
                                 ? ToBt(*atPosition) - rigid.getCenterOfMassPosition()
                                 : btVector3(0, 0, 0);
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration) {
        rigid.applyForce(value, offset);
    } else {
        rigid.applyImpulse(value, offset);
    }
}

void PhysicsWorld::AddTorque(Rigidbody& body, const Vector3& torque, ForceMode mode) {
    PhysicsActor* actor = impl_->BodyActor(body);
    if (actor == nullptr || !actor->inWorld || actor->immovable) return;
    btRigidBody& rigid = *actor->rigid();
    btVector3 value = ToBt(torque);
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
        // Per unit of inertia: scale by the body's inertia along each axis.
        const btVector3 inverse = rigid.getInvInertiaDiagLocal();
        for (int i = 0; i < 3; ++i) value[i] = inverse[i] != 0 ? value[i] / inverse[i] : 0;
    }
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration) {
        rigid.applyTorque(value);
    } else {
        rigid.applyTorqueImpulse(value);
    }
}

bool PhysicsWorld::IsSleeping(const Rigidbody& body) const {
    const PhysicsActor* actor = impl_->BodyActor(body);
    return actor != nullptr && actor->inWorld && actor->immovable &&
           actor->rigid()->getActivationState() == ISLAND_SLEEPING;
}

bool PhysicsWorld::queriesHitTriggers() const { return impl_->queriesHitTriggers; }

void PhysicsWorld::SetQueriesHitTriggers(bool hitTriggers) {
    impl_->queriesHitTriggers = hitTriggers;
}

Vector3 PhysicsWorld::gravity() const { return impl_->gravityValue; }

void PhysicsWorld::SetGravity(const Vector3& gravity) {
    impl_->gravityValue = gravity;
    for (auto& actor : impl_->actors) {
        if (actor && actor->isBody() && actor->inWorld && !actor->immovable) {
            const Rigidbody& body = *impl_->bodies[static_cast<std::size_t>(actor->bodySlot)].body;
            actor->rigid()->setGravity(body.useGravity() ? ToBt(gravity) : btVector3(0, 0, 0));
        }
    }
}

void PhysicsWorld::SetLayerCollision(int layer1, int layer2, bool collides) {
    ++impl_->changeMarks;
    if (impl_->layerMatrix.Collides(layer1, layer2) == collides) return;
    impl_->layerMatrix.SetCollides(layer1, layer2, collides);
    for (auto& actor : impl_->actors) {
        if (!actor) continue;
        impl_->RefreshActorMasks(*actor);
        actor->lastChangeStep = impl_->ChangeStep();
        impl_->Refilter(*actor);
    }
}

bool PhysicsWorld::LayersCollide(int layer1, int layer2) const {
    return impl_->layerMatrix.Collides(layer1, layer2);
}

PhysicsWorld::Stats PhysicsWorld::stats() const {
    Stats stats;
    for (const auto& actor : impl_->actors) {
        if (actor) ++stats.actors;
    }
    stats.colliders = static_cast<int>(impl_->colliders.inUse());
    stats.broadphasePairs = impl_->broadphase->getOverlappingPairCache()->getNumOverlappingPairs();
    impl_->contactPairs.ForEach([&](std::uint64_t, const ContactPairState& state) {
        if (state.reported) ++stats.touchingPairs;
    });
    stats.triggerOverlaps = static_cast<int>(impl_->overlaps.size());
    stats.steps = impl_->step;
    return stats;
}

}  // namespace engine
