#pragma once

#include <vector>

#include "engine/math/vector3.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// One point where two colliders touch, seen from the receiving script's side.
struct ContactPoint {
    Vector3 point;
    // Points away from the other collider, towards this one.
    Vector3 normal;
    // Negative while the colliders overlap.
    float separation = 0.0f;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// What OnCollisionEnter/Exit receive. The pointers are valid during the call
// only; keep a Ref to hold on to anything.
struct Collision {
    // The other side of the contact.
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    // This side's velocity minus the other side's, at the time of the message.
    Vector3 relativeVelocity;
    // Total impulse the contact applied in the last step (empty on exit).
    Vector3 impulse;
    // Empty on exit.
    std::vector<ContactPoint> contacts;

    GameObject* gameObject() const;
    Transform* transform() const;
    int contactCount() const { return static_cast<int>(contacts.size()); }
    // An index out of range gives an empty point.
    ContactPoint GetContact(int index) const;
};

}  // namespace engine
