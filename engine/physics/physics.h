#pragma once

#include <limits>
#include <vector>

#include "engine/math/ray.h"
#include "engine/math/vector3.h"
#include "engine/physics/query_trigger_interaction.h"
#include "engine/physics/raycast_hit.h"

namespace engine {

// Global physics settings and queries. Layers are the objects' layers
// (0..31); a layer mask has bit n set for layer n.
class Physics {
public:
    static constexpr int kIgnoreRaycastLayer = 2;
    static constexpr int kAllLayers = ~0;
    // Every layer but "ignore raycast" (the mask value -5).
    static constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // (0, -9.81, 0) until set; applies to every body from the next step.
    static Vector3 gravity();
    static void SetGravity(const Vector3& gravity);

    // The collision matrix: colliders on ignored layer pairs neither touch
    // nor trigger. Every pair collides until told otherwise.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);

    // Whether ray casts hit trigger colliders when the call does not say;
    // true until set (also after Runtime::Reset). Pointer callbacks on
    // triggers follow it too.
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool hitTriggers);

    // Casts against the enabled colliders of the layers in the mask, triggers
    // included or not as `triggers` says. Colliders added, removed or changed
    // and the objects' layers are always current; transforms are read by the
    // first query of a frame (or after a physics step), so one moved later in
    // the same frame is seen after SyncTransforms(). A zero direction hits
    // nothing.
    static bool Raycast(const Vector3& origin, const Vector3& direction,
                        float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, float maxDistance = kInfinity,
                        int layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        int layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider the ray crosses, nearest first.
    static std::vector<RaycastHit> RaycastAll(
        const Ray& ray, float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Pushes transform changes into the simulation now (each step does it by
    // itself, and so does the first query of a frame).
    static void SyncTransforms();

private:
    static bool HitsTriggers(QueryTriggerInteraction triggers);
};

}  // namespace engine
