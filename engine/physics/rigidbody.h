#pragma once

#include "engine/core/component.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/physics/rigidbody_constraints.h"

namespace engine {

// How AddForce and its relatives treat their argument.
enum class ForceMode {
    Force,           // newtons, spread over the next step
    Acceleration,    // units per second squared, whatever the mass
    Impulse,         // an instant change of momentum
    VelocityChange,  // an instant change of velocity, whatever the mass
};

// How hard the body tries not to pass through thin geometry when it moves fast.
enum class CollisionDetectionMode {
    Discrete,
    Continuous,
    ContinuousDynamic,
    ContinuousSpeculative
};

// Puts the object (and the colliders below it that have no body of their own)
// under the physics simulation. A dynamic body moves under gravity, forces and
// contacts and writes its pose back to its transform after each physics step;
// a kinematic body follows its transform (moving the transform from code is a
// teleport) or MovePosition/MoveRotation (a sweep that pushes what it meets).
// A fully frozen dynamic body is held like a kinematic one (nothing pushes
// it, it sleeps until code moves it) but still reports its contacts. Its
// centre of mass is its transform's origin. Concave mesh colliders cannot
// move dynamically: such a body stays kinematic, with one log line.
class Rigidbody : public Component {
public:
    Rigidbody() = default;
    // A copy keeps the settings and the velocity; it joins the simulation on
    // its own when its object wakes up.
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;

    float mass() const { return mass_; }
    // Values at or below zero are refused with a log line.
    void SetMass(float mass);
    // Linear and angular damping per second, as the original engine's drag.
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float angularDrag);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool useGravity);
    bool isKinematic() const { return isKinematic_; }
    // Switches in place, at once: a body made dynamic starts from the velocity
    // last set on it (zero for a body that was only moved by its transform).
    void SetIsKinematic(bool isKinematic);
    RigidbodyConstraints constraints() const { return constraints_; }
    // A frozen position axis keeps its current coordinate exactly; the
    // velocity along it becomes zero.
    void SetConstraints(RigidbodyConstraints constraints);
    CollisionDetectionMode collisionDetectionMode() const { return detectionMode_; }
    void SetCollisionDetectionMode(CollisionDetectionMode mode);

    // World-space velocities. A kinematic body reports what was last set.
    Vector3 velocity() const;
    void SetVelocity(const Vector3& velocity);
    // Radians per second.
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& angularVelocity);

    Vector3 position() const;
    Quaternion rotation() const;
    // Kinematic: sweeps to the pose during the next physics step (pushing
    // dynamic bodies in the way). Dynamic: teleports at the next step.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    // Forces act on dynamic bodies only and respect the frozen axes.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& position,
                            ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

    // True while the simulation holds the body still without computing it:
    // a kinematic or fully frozen body that nothing moved in the last step.
    bool IsSleeping() const;

    // Engine use: the slot the physics world keeps for this body.
    int physicsSlot() const { return physicsSlot_; }

protected:
    void OnEngineEnable() override;
    void OnEngineDisable() override;

private:
    friend class PhysicsWorld;
    void NotifyChanged();

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    CollisionDetectionMode detectionMode_ = CollisionDetectionMode::Discrete;
    // The velocity wanted while the body is not simulated (kinematic, or not
    // yet registered); a simulated body keeps its own.
    Vector3 velocity_;
    Vector3 angularVelocity_;
    int physicsSlot_ = -1;
};

}  // namespace engine
