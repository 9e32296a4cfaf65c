#pragma once

#include <memory>

#include "engine/core/behaviour.h"
#include "engine/math/bounds.h"
#include "engine/math/ray.h"
#include "engine/math/vector3.h"

namespace engine {

class MeshGeometry;
class Rigidbody;
struct RaycastHit;

// What a collider is, in the collider transform's local space (before the
// transform's scale). The physics world builds its shapes from this.
struct ColliderGeometry {
    enum class Kind { Sphere, Box, Capsule, Mesh };
    Kind kind = Kind::Sphere;
    Vector3 center;
    float radius = 0.5f;                 // sphere, capsule
    Vector3 size = Vector3::one();       // box
    float height = 2.0f;                 // capsule, caps included
    int direction = 1;                   // capsule axis: 0 = X, 1 = Y, 2 = Z
    std::shared_ptr<MeshGeometry> mesh;  // mesh
    bool convex = false;                 // mesh
};

// The shape of an object for contacts, triggers and ray casts. A collider
// belongs to the nearest rigid body at or above its object and moves with it;
// without one it is static. It takes the layer and tag of its object.
class Collider : public Behaviour {
public:
    Collider() = default;
    Collider(const Collider& other) : Behaviour(other), isTrigger_(other.isTrigger_) {}
    ~Collider() override;

    // A trigger reports overlaps (OnTriggerEnter/Exit) and never pushes.
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool isTrigger);

    // The live body this collider moves with, if any.
    Rigidbody* attachedRigidbody() const;
    // World-space box around the collider (also for a collider that is off).
    Bounds bounds() const;
    // Casts against this collider alone, triggers included.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;

    virtual ColliderGeometry geometry() const = 0;

    // Engine use: the slot the physics world keeps for this collider.
    int physicsSlot() const { return physicsSlot_; }

protected:
    void OnEngineEnable() override;
    void OnEngineDisable() override;
    // Subclasses call this when their geometry changed.
    void NotifyGeometryChanged();

private:
    friend class PhysicsWorld;
    bool isTrigger_ = false;
    int physicsSlot_ = -1;
};

}  // namespace engine
