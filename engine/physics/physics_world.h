#pragma once

#include <memory>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/math/ray.h"
#include "engine/math/vector3.h"
#include "engine/physics/raycast_hit.h"
#include "engine/physics/rigidbody.h"

namespace engine {

class Collider;

// The simulation behind Rigidbody, the colliders and Physics (Bullet, kept
// out of every header). It is created on first use; it then puts its step
// into the frame (after FixedUpdate in every fixed step) and empties itself on
// Runtime::Reset. Components register themselves when they become live and
// leave when they stop being live.
//
// A step: push what code changed (new colliders, moved transforms, body
// settings) into Bullet, simulate, write dynamic bodies back to their
// transforms, work out which trigger and contact pairs began or ended, then
// deliver the messages, outside Bullet.
class PhysicsWorld {
public:
    static PhysicsWorld& Instance();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    // Geometry or trigger flag changed.
    void ColliderChanged(Collider& collider);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    // Mass, drag, gravity use, kinematic flag, constraints or detection mode.
    void BodySettingsChanged(Rigidbody& body);

    Rigidbody* AttachedBody(const Collider& collider) const;
    // Empty for a body that is not simulated.
    bool Velocity(const Rigidbody& body, Vector3& linear, Vector3& angular) const;
    void SetVelocity(Rigidbody& body, const Vector3* linear, const Vector3* angular);
    void MoveBody(Rigidbody& body, const Vector3* position, const Quaternion* rotation);
    void AddForce(Rigidbody& body, const Vector3& force, const Vector3* atPosition, ForceMode mode);
    void AddTorque(Rigidbody& body, const Vector3& torque, ForceMode mode);
    bool IsSleeping(const Rigidbody& body) const;

    void Step(float deltaTime);
    void SyncTransforms();
    // Takes the objects of everything that left since the last step out of
    // Bullet at once (the frame's end): a level clearing its balls pays for
    // it in the frame that destroys them.
    void RemoveDeparted();

    // Nearest hit; colliders of layers outside the mask and, unless asked,
    // triggers are skipped.
    bool Raycast(const Ray& ray, float maxDistance, int layerMask, bool hitTriggers,
                 RaycastHit* hit);
    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                       bool hitTriggers);
    bool RaycastCollider(const Collider& collider, const Ray& ray, float maxDistance,
                         RaycastHit* hit);

    bool queriesHitTriggers() const;
    void SetQueriesHitTriggers(bool hitTriggers);
    Vector3 gravity() const;
    void SetGravity(const Vector3& gravity);
    void SetLayerCollision(int layer1, int layer2, bool collides);
    bool LayersCollide(int layer1, int layer2) const;

    // Counts for benchmarks and tests.
    struct Stats {
        int actors = 0;
        int colliders = 0;
        int broadphasePairs = 0;
        int touchingPairs = 0;
        int triggerOverlaps = 0;
        int steps = 0;
    };
    Stats stats() const;

    // Forgets everything (Runtime::Reset); gravity, layers and the trigger
    // setting of queries back to default.
    void Clear();

    // The Bullet side: engine/physics/internal/physics_world_state.h.
    struct Impl;

private:
    PhysicsWorld();
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
