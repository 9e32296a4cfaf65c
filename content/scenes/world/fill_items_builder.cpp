#include "content/scenes/world/fill_items_builder.h"

#include <memory>
#include <string>
#include <utility>

#include "content/authoring/scene_builder.h"
#include "engine/core/game_object.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/mesh.h"

using namespace engine;

namespace {

constexpr float kBallRadius = 0.05f;

}  // namespace

std::vector<Ref<GameObject>> FillItemsBuilder::Build(SceneBuilder& scene) {
    GameObject* holder = scene.Root("FillItems", false);
    std::vector<Ref<GameObject>> items;
    const std::vector<std::pair<std::string, std::shared_ptr<Mesh>>> shapes = {
        {"Sphere", Mesh::Sphere(kBallRadius, 12, 8)},
        {"Cube", Mesh::Box(Vector3(1.6f, 1.6f, 1.6f) * kBallRadius)},
        {"Pill", Mesh::Cylinder(kBallRadius, 2.0f * kBallRadius, 10)}};
    for (const auto& [shape, mesh] : shapes) {
        GameObject* ball = GameObject::Create("Ball_" + shape, holder->transform());
        ball->tag = "Ball";
        ball->AddComponent<SphereCollider>();
        SceneBuilder::MeshObject("MainMesh", ball->transform(), mesh, Color::white());
        items.emplace_back(ball);
    }
    return items;
}
