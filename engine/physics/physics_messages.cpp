#include "engine/physics/physics_messages.h"

#include "engine/core/game_object.h"
#include "engine/core/mono_behaviour.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace engine {

void PhysicsMessages::Deliver(const std::vector<PhysicsEvent>& events) {
    for (const PhysicsEvent& event : events) DeliverOne(event);
}

void PhysicsMessages::DeliverOne(const PhysicsEvent& event) {
    DeliverToSide(event, true);
    DeliverToSide(event, false);
}

// The collider's own object hears first, then its body's object if that is
// another one.
void PhysicsMessages::DeliverToSide(const PhysicsEvent& event, bool sideA) {
    const Ref<Collider>& self = sideA ? event.colliderA : event.colliderB;
    const Ref<Rigidbody>& body = sideA ? event.bodyA : event.bodyB;
    if (!self) return;
    Ref<GameObject> own(self->gameObject());
    Ref<GameObject> bodyObject(body ? body->gameObject() : nullptr);
    if (own) SendToObject(own.get(), event, sideA);
    if (bodyObject && bodyObject != own) SendToObject(bodyObject.get(), event, sideA);
}

void PhysicsMessages::SendToObject(GameObject* object, const PhysicsEvent& event, bool sideA) {
    std::vector<Ref<MonoBehaviour>> scripts;
    for (MonoBehaviour* script : object->GetComponents<MonoBehaviour>())
        scripts.emplace_back(script);
    Ref<GameObject> target(object);
    for (const Ref<MonoBehaviour>& script : scripts) {
        // As in the original engine, disabled scripts hear physics messages
        // too; scripts of inactive objects do not.
        if (!target || !target->activeInHierarchy() || !script) continue;
        if (!event.colliderA || !event.colliderB) return;
        // A collider a handler switched off has left the physics at once:
        // the step's later messages about it are not sent, as no exit is.
        if (!event.colliderA->isActiveAndEnabled() || !event.colliderB->isActiveAndEnabled()) {
            return;
        }
        Call(*script.get(), event, sideA);
    }
}

void PhysicsMessages::Call(MonoBehaviour& script, const PhysicsEvent& event, bool sideA) {
    Collider* other = sideA ? event.colliderB.get() : event.colliderA.get();
    switch (event.type) {
        case PhysicsEvent::Type::TriggerEnter:
            script.OnTriggerEnter(other);
            break;
        case PhysicsEvent::Type::TriggerExit:
            script.OnTriggerExit(other);
            break;
        case PhysicsEvent::Type::CollisionEnter:
            script.OnCollisionEnter(CollisionFor(event, sideA));
            break;
        case PhysicsEvent::Type::CollisionExit:
            script.OnCollisionExit(CollisionFor(event, sideA));
            break;
    }
}

Collision PhysicsMessages::CollisionFor(const PhysicsEvent& event, bool sideA) {
    Collision collision;
    Collider* self = sideA ? event.colliderA.get() : event.colliderB.get();
    collision.collider = sideA ? event.colliderB.get() : event.colliderA.get();
    collision.rigidbody = sideA ? event.bodyB.get() : event.bodyA.get();
    const float sign = sideA ? 1.0f : -1.0f;
    collision.relativeVelocity = event.relativeVelocity * sign;
    collision.impulse = event.impulse * sign;
    collision.contacts = event.contacts;
    for (ContactPoint& contact : collision.contacts) {
        contact.normal = contact.normal * sign;
        contact.thisCollider = self;
        contact.otherCollider = collision.collider;
    }
    return collision;
}

}  // namespace engine
