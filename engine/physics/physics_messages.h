#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/math/vector3.h"
#include "engine/physics/collision.h"

namespace engine {

class Collider;
class GameObject;
class MonoBehaviour;
class Rigidbody;

// One trigger or contact change found by a physics step, held by handles so
// that it can still be delivered after scripts destroyed things.
struct PhysicsEvent {
    enum class Type { TriggerEnter, TriggerExit, CollisionEnter, CollisionExit };
    Type type = Type::TriggerEnter;
    Ref<Collider> colliderA;
    Ref<Collider> colliderB;
    // The bodies the colliders belonged to when the change was found.
    Ref<Rigidbody> bodyA;
    Ref<Rigidbody> bodyB;
    // Contacts only, seen from A (normals point from B towards A); the
    // collider pointers of the points are filled in at delivery.
    Vector3 relativeVelocity;
    Vector3 impulse;
    std::vector<ContactPoint> contacts;
};

// Delivers physics messages to the scripts of the colliders' objects and of
// their bodies' objects. Every handle is checked again before each call, so a
// handler may destroy, deactivate or disable either side; a collider switched
// off so hears and causes no more messages that step.
class PhysicsMessages {
public:
    static void Deliver(const std::vector<PhysicsEvent>& events);

private:
    static void DeliverOne(const PhysicsEvent& event);
    static void DeliverToSide(const PhysicsEvent& event, bool sideA);
    static void SendToObject(GameObject* object, const PhysicsEvent& event, bool sideA);
    static void Call(MonoBehaviour& script, const PhysicsEvent& event, bool sideA);
    static Collision CollisionFor(const PhysicsEvent& event, bool sideA);
};

}  // namespace engine
