#pragma once

#include <vector>

#include "engine/core/ref.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class SpawnPool;

// The ball every fill item is made from, as a scene editor would hold it:
//
//   Ball_<shape>            tag "Ball", ball layer; kinematic rigid body with
//                           its height frozen, a solid collider fitting the
//                           shape, BallHelper, BallController
//     MeltChild             first child: the flat splat, inactive
//     MainMesh              the visible ball, an impostor material (drawn as
//                           a sphere for the sphere, as its lit mesh for the
//                           other shapes)
//     AreaDetectionCollider tag "Ball", detection layer; trigger sphere
//
// Every shape is about a ball's width, so an area takes about as many of
// any of them; its splat and its paint spot are sized to what it covers of
// the floor.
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

    // The fill items, in the shop's order. Their names (the template is
    // "Ball_" + name) are short words the shop picks each item's icon by.
    enum class Shape { Sphere, Cube, Pill, Gem, Star, Heart };
    static constexpr Shape kShapes[] = {Shape::Sphere, Shape::Cube, Shape::Pill,
                                        Shape::Gem,    Shape::Star, Shape::Heart};
    static const char* NameOf(Shape shape);

    // The layer table of the ball layers; once per scene (physics settings
    // start afresh with the runtime).
    static void SetUpLayers();

    // One fill item under `parent`, inactive.
    static engine::GameObject* Build(Shape shape, engine::Transform* parent);

    // Every fill item, in kShapes order.
    static std::vector<engine::Ref<engine::GameObject>> BuildFillItems(engine::Transform* parent);

    // Parks `count` copies of every fill item in `pool`, which keeps a store
    // of its own per template: one pool per fill item under the one name the
    // level controller spawns from.
    static void Preload(SpawnPool& pool, const std::vector<engine::Ref<engine::GameObject>>& items,
                        int count);
};
