#include "engine/physics/physics.h"

#include "engine/physics/physics_world.h"

namespace engine {

Vector3 Physics::gravity() { return PhysicsWorld::Instance().gravity(); }

void Physics::SetGravity(const Vector3& gravity) { PhysicsWorld::Instance().SetGravity(gravity); }

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    PhysicsWorld::Instance().SetLayerCollision(layer1, layer2, !ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    return !PhysicsWorld::Instance().LayersCollide(layer1, layer2);
}

bool Physics::queriesHitTriggers() { return PhysicsWorld::Instance().queriesHitTriggers(); }

void Physics::SetQueriesHitTriggers(bool hitTriggers) {
    PhysicsWorld::Instance().SetQueriesHitTriggers(hitTriggers);
}

bool Physics::HitsTriggers(QueryTriggerInteraction triggers) {
    switch (triggers) {
        case QueryTriggerInteraction::Ignore:
            return false;
        case QueryTriggerInteraction::Collide:
            return true;
        case QueryTriggerInteraction::UseGlobal:
            break;
    }
    return queriesHitTriggers();
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
    return Raycast(Ray(origin, direction), maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    return Raycast(Ray(origin, direction), hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    return PhysicsWorld::Instance().Raycast(ray, maxDistance, layerMask, HitsTriggers(triggers),
                                            nullptr);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    return PhysicsWorld::Instance().Raycast(ray, maxDistance, layerMask, HitsTriggers(triggers),
                                            &hit);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    return PhysicsWorld::Instance().RaycastAll(ray, maxDistance, layerMask, HitsTriggers(triggers));
}

void Physics::SyncTransforms() { PhysicsWorld::Instance().SyncTransforms(); }

}  // namespace engine
