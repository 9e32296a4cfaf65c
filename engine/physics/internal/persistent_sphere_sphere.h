#pragma once

// Bullet's side of the physics layer: included by the physics world and by
// the bare Bullet loop of the pile benchmark, never by game code.
#include <btBulletCollisionCommon.h>

#include <new>

namespace engine {

// Bullet's sphere pair algorithm empties its contact cache on every step (its
// CLEAR_MANIFOLD switch): the solver loses its warm start and every resting
// contact between two balls is reported as ended and begun again, thousands
// of times per step in a full mould. This one keeps its point and refreshes it.
class PersistentSphereSphere : public btActivatingCollisionAlgorithm {
public:
    PersistentSphereSphere(const btCollisionAlgorithmConstructionInfo& info,
                           const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b)
        : btActivatingCollisionAlgorithm(info, a, b),
          manifold_(
              m_dispatcher->getNewManifold(a->getCollisionObject(), b->getCollisionObject())) {}
    ~PersistentSphereSphere() override { m_dispatcher->releaseManifold(manifold_); }

    void processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                          const btDispatcherInfo&, btManifoldResult* result) override {
        result->setPersistentManifold(manifold_);
        const btScalar radiusA =
            static_cast<const btSphereShape*>(a->getCollisionShape())->getRadius();
        const btScalar radiusB =
            static_cast<const btSphereShape*>(b->getCollisionShape())->getRadius();
        const btVector3 offset =
            a->getWorldTransform().getOrigin() - b->getWorldTransform().getOrigin();
        const btScalar length = offset.length();
        if (length <= radiusA + radiusB + result->m_closestPointDistanceThreshold) {
            const btVector3 normalOnB =
                length > SIMD_EPSILON ? offset / length : btVector3(1, 0, 0);
            const btVector3 pointOnB = b->getWorldTransform().getOrigin() + normalOnB * radiusB;
            result->addContactPoint(normalOnB, pointOnB, length - (radiusA + radiusB));
            KeepNewestPoint();
        }
        result->refreshContactPoints();
    }

    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;
    }

    void getAllContactManifolds(btManifoldArray& manifolds) override {
        manifolds.push_back(manifold_);
    }

    struct CreateFunc : btCollisionAlgorithmCreateFunc {
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                       const btCollisionObjectWrapper* a,
                                                       const btCollisionObjectWrapper* b) override {
            void* memory =
                info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(PersistentSphereSphere));
            return new (memory) PersistentSphereSphere(info, a, b);
        }
    };

private:
    // Two spheres touch at one point: when the new point did not replace the
    // cached one (a rolling ball carries it away), it takes the old one's
    // place and keeps its impulse for the solver's warm start.
    void KeepNewestPoint() {
        const int count = manifold_->getNumContacts();
        if (count < 2) return;
        const btManifoldPoint newest = manifold_->getContactPoint(count - 1);
        while (manifold_->getNumContacts() > 1) {
            manifold_->removeContactPoint(manifold_->getNumContacts() - 1);
        }
        manifold_->replaceContactPoint(newest, 0);
    }

    btPersistentManifold* manifold_;
};

}  // namespace engine
