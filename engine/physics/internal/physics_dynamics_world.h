#pragma once

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include <memory>
#include <vector>

#include "engine/physics/physics_world.h"

namespace engine {

struct PhysicsActor;

// Bullet's world with the parts the engine decides itself: no simulation
// islands, one solver group of the awake bodies, and boxes widened for bodies
// that carry trigger colliders (those are not part of the body's collision
// shape, but their overlaps must still be found by the broadphase).
class PhysicsDynamicsWorld : public btDiscreteDynamicsWorld {
public:
    PhysicsDynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                         btConstraintSolver* solver, btCollisionConfiguration* configuration,
                         PhysicsWorld::Impl& impl)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration), impl_(impl) {}

    // No simulation islands: dynamic bodies never sleep and the world puts
    // kinematic and frozen ones to sleep itself, so Bullet's union-find over
    // every pair, each step, would only decide what is already decided.
    void calculateSimulationIslands() override {}

    // One group of every awake body and the contacts that involve one (what
    // Bullet's islands would hand over, less the sorting). The engine has no
    // joints, so there are no constraints to pass.
    void solveConstraints(btContactSolverInfo& info) override;

    // Takes the objects out together: one pass over the broadphase pairs for
    // all of them, where Bullet's own removal makes two passes per object.
    // Each must be marked with kRetiredTag.
    void RemoveObjects(const std::vector<std::unique_ptr<btCollisionObject>>& objects);

    // The bodies that were awake in the last step's solver: the only ones
    // the step can have moved.
    const btAlignedObjectArray<btCollisionObject*>& awakeBodies() const { return awakeBodies_; }

    void updateAabbs() override;
    // Puts the object's parked pairs back first: its box may find them anew.
    void UpdateObjectAabb(btCollisionObject* object);

    // The box of the solid shape where it is and where it is going, grown by
    // the attached triggers and the contact threshold.
    void ComputeAabb(const PhysicsActor& actor, const btCollisionObject& object, btVector3& min,
                     btVector3& max) const;

private:
    PhysicsWorld::Impl& impl_;
    btAlignedObjectArray<btCollisionObject*> awakeBodies_;
    btAlignedObjectArray<btPersistentManifold*> awakeManifolds_;
};

}  // namespace engine
