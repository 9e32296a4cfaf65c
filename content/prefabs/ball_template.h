#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/ref.h"

namespace engine {
class GameObject;
class Mesh;
class Transform;
}  // namespace engine

class SpawnPool;

// The ball every fill item is made from, as a scene editor would hold it:
//
//   Ball_<shape>            tag "Ball", ball layer; kinematic rigid body with
//                           its height frozen, solid sphere, BallHelper,
//                           BallController
//     MeltChild             first child: the flat splat, inactive
//     MainMesh              the visible ball, an impostor material
//     AreaDetectionCollider tag "Ball", detection layer; trigger sphere
//
// The detection collider is there for the areas alone: its layer collides
// with the areas' layer and nothing else, so balls never test it against
// each other. Templates are built asleep (inactive) and copied by the pool.
class BallTemplate {
public:
    static constexpr int kBallLayer = 8;
    static constexpr int kDetectionLayer = 9;
    // The layer the fill areas' triggers are put on.
    static constexpr int kAreaLayer = 10;
    // The splats' layer: their triggers meet the tools' layer (the default
    // one) only, so a thousand splats never test each other or the balls.
    static constexpr int kSplatLayer = 11;
    static constexpr float kRadius = 0.05f;

    // The layer table of the ball layers; once per scene (physics settings
    // start afresh with the runtime).
    static void SetUpLayers();

    // One fill item under `parent`, inactive; `mesh` is what the player sees
    // in the cup and in the shop, the ball on the piece is drawn as a sphere.
    static engine::GameObject* Build(const std::string& shape, std::shared_ptr<engine::Mesh> mesh,
                                     engine::Transform* parent);

    // The three fill items of the shop: sphere, cube and pill.
    static std::vector<engine::Ref<engine::GameObject>> BuildFillItems(engine::Transform* parent);

    // Parks `count` copies of every fill item in `pool`, which keeps a store
    // of its own per template: one pool per fill item under the one name the
    // level controller spawns from.
    static void Preload(SpawnPool& pool, const std::vector<engine::Ref<engine::GameObject>>& items,
                        int count);
};
