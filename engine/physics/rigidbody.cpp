#include "engine/physics/rigidbody.h"

#include "engine/core/debug.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_world.h"

namespace engine {

namespace {

// The part of a velocity that the frozen position axes allow.
Vector3 AllowedBy(RigidbodyConstraints constraints, Vector3 velocity) {
    if (HasConstraints(constraints, RigidbodyConstraints::FreezePositionX)) velocity.x = 0;
    if (HasConstraints(constraints, RigidbodyConstraints::FreezePositionY)) velocity.y = 0;
    if (HasConstraints(constraints, RigidbodyConstraints::FreezePositionZ)) velocity.z = 0;
    return velocity;
}

Vector3 TurnAllowedBy(RigidbodyConstraints constraints, Vector3 velocity) {
    if (HasConstraints(constraints, RigidbodyConstraints::FreezeRotationX)) velocity.x = 0;
    if (HasConstraints(constraints, RigidbodyConstraints::FreezeRotationY)) velocity.y = 0;
    if (HasConstraints(constraints, RigidbodyConstraints::FreezeRotationZ)) velocity.z = 0;
    return velocity;
}

}  // namespace

Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other),
      mass_(other.mass_),
      drag_(other.drag_),
      angularDrag_(other.angularDrag_),
      useGravity_(other.useGravity_),
      isKinematic_(other.isKinematic_),
      constraints_(other.constraints_),
      detectionMode_(other.detectionMode_),
      velocity_(other.velocity()),
      angularVelocity_(other.angularVelocity()) {}

Rigidbody::~Rigidbody() {
    if (physicsSlot_ >= 0) PhysicsWorld::Instance().RemoveBody(*this);
}

void Rigidbody::OnEngineEnable() { PhysicsWorld::Instance().AddBody(*this); }

void Rigidbody::OnEngineDisable() {
    PhysicsWorld::Instance().RemoveBody(*this);
    // A body that comes back (a pooled ball) starts at rest.
    velocity_ = Vector3::zero();
    angularVelocity_ = Vector3::zero();
}

void Rigidbody::NotifyChanged() {
    if (physicsSlot_ >= 0) PhysicsWorld::Instance().BodySettingsChanged(*this);
}

void Rigidbody::SetMass(float mass) {
    if (!(mass > 0.0f)) {
        Debug::LogError("Rigidbody: the mass must be above zero", this);
        return;
    }
    mass_ = mass;
    NotifyChanged();
}

void Rigidbody::SetDrag(float drag) {
    drag_ = drag < 0.0f ? 0.0f : drag;
    NotifyChanged();
}

void Rigidbody::SetAngularDrag(float angularDrag) {
    angularDrag_ = angularDrag < 0.0f ? 0.0f : angularDrag;
    NotifyChanged();
}

void Rigidbody::SetUseGravity(bool useGravity) {
    if (useGravity_ == useGravity) return;
    useGravity_ = useGravity;
    NotifyChanged();
}

void Rigidbody::SetIsKinematic(bool isKinematic) {
    if (isKinematic_ == isKinematic) return;
    isKinematic_ = isKinematic;
    if (isKinematic) {
        velocity_ = Vector3::zero();
        angularVelocity_ = Vector3::zero();
    }
    NotifyChanged();
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    if (constraints_ == constraints) return;
    constraints_ = constraints;
    velocity_ = AllowedBy(constraints, velocity_);
    angularVelocity_ = TurnAllowedBy(constraints, angularVelocity_);
    NotifyChanged();
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
    if (detectionMode_ == mode) return;
    detectionMode_ = mode;
    NotifyChanged();
}

Vector3 Rigidbody::velocity() const {
    Vector3 linear, angular;
    if (physicsSlot_ >= 0 && PhysicsWorld::Instance().Velocity(*this, linear, angular)) {
        return linear;
    }
    return velocity_;
}

Vector3 Rigidbody::angularVelocity() const {
    Vector3 linear, angular;
    if (physicsSlot_ >= 0 && PhysicsWorld::Instance().Velocity(*this, linear, angular)) {
        return angular;
    }
    return angularVelocity_;
}

void Rigidbody::SetVelocity(const Vector3& velocity) {
    velocity_ = AllowedBy(constraints_, velocity);
    if (physicsSlot_ >= 0) PhysicsWorld::Instance().SetVelocity(*this, &velocity_, nullptr);
}

void Rigidbody::SetAngularVelocity(const Vector3& angularVelocity) {
    angularVelocity_ = TurnAllowedBy(constraints_, angularVelocity);
    if (physicsSlot_ >= 0) PhysicsWorld::Instance().SetVelocity(*this, nullptr, &angularVelocity_);
}

Vector3 Rigidbody::position() const { return transform()->position(); }

Quaternion Rigidbody::rotation() const { return transform()->rotation(); }

void Rigidbody::MovePosition(const Vector3& position) {
    if (physicsSlot_ < 0) {
        transform()->SetPosition(position);
        return;
    }
    PhysicsWorld::Instance().MoveBody(*this, &position, nullptr);
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
    if (physicsSlot_ < 0) {
        transform()->SetRotation(rotation);
        return;
    }
    PhysicsWorld::Instance().MoveBody(*this, nullptr, &rotation);
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (physicsSlot_ >= 0) PhysicsWorld::Instance().AddForce(*this, force, nullptr, mode);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
    if (physicsSlot_ >= 0) PhysicsWorld::Instance().AddForce(*this, force, &position, mode);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (physicsSlot_ >= 0) PhysicsWorld::Instance().AddTorque(*this, torque, mode);
}

bool Rigidbody::IsSleeping() const {
    return physicsSlot_ >= 0 && PhysicsWorld::Instance().IsSleeping(*this);
}

}  // namespace engine
