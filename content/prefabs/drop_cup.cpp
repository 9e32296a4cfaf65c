#include "content/prefabs/drop_cup.h"

#include <array>
#include <cmath>

#include "content/prefabs/ball_template.h"
#include "content/prefabs/level_dimensions.h"
#include "engine/core/game_object.h"
#include "engine/math/mathf.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "game/tools/parabola_throw.h"
#include "game/tools/target_controller.h"

using namespace engine;
using namespace game;

namespace {

constexpr int kRimSegments = 24;
constexpr float kFloorThickness = 0.015f;
constexpr float kWallThickness = 0.012f;
// Glazed white, a little glossy.
const Color kCupColor{0.94f, 0.94f, 0.96f, 1.0f};
constexpr float kCupSmoothness = 0.6f;
// Rim leaning towards the camera (which looks along +z) while pouring.
const Vector3 kDroppingAngle{-62.0f, 0.0f, 0.0f};
// Balls in the cup are drawn a little smaller than on the piece, so that
// seven of them fit across its floor.
constexpr float kCupBallScale = 0.55f;

// Balls in the cup: a ring of six round one in the middle, two layers.
constexpr int kRingBalls = 6;
constexpr float kRingRadius = 0.058f;
constexpr float kLayerHeight = 0.05f;
constexpr float kFirstLayer = kFloorThickness + BallTemplate::kRadius * kCupBallScale;
std::vector<Vector2> RimOutline() {
    std::vector<Vector2> outline;
    for (int i = 0; i < kRimSegments; ++i) {
        const float angle = 2.0f * Mathf::PI * static_cast<float>(i) / kRimSegments;
        outline.emplace_back(DropCup::kCupRadius * std::cos(angle),
                             DropCup::kCupRadius * std::sin(angle));
    }
    return outline;
}

std::vector<Vector3> BallPlaces() {
    std::vector<Vector3> places;
    for (int layer = 0; layer < 2; ++layer) {
        const float y = kFirstLayer + kLayerHeight * static_cast<float>(layer);
        const float turn = 0.5f * static_cast<float>(layer);
        places.emplace_back(0.0f, y, 0.0f);
        for (int i = 0; i < kRingBalls; ++i) {
            const float angle = 2.0f * Mathf::PI * (static_cast<float>(i) + turn) / kRingBalls;
            places.emplace_back(kRingRadius * std::cos(angle), y, kRingRadius * std::sin(angle));
        }
    }
    return places;
}

std::shared_ptr<Mesh> ShapeOf(const GameObject& item) {
    for (const MeshFilter* filter : item.GetComponentsInChildren<MeshFilter>(true)) {
        if (filter->gameObject()->name == "MainMesh") return filter->mesh;
    }
    return Mesh::Sphere(BallTemplate::kRadius, 12, 8);
}

}  // namespace

DropCup::Parts DropCup::Build(GameObject* cup) {
    Parts parts;
    cup->transform()->SetPosition(Vector3(0.0f, LevelDimensions::kLandingHeight, 0.0f));
    parts.controller = cup->AddComponent<TargetController>();
    parts.throwScript = cup->AddComponent<ParabolaThrow>();

    GameObject* mesh = GameObject::Create("CupMesh", cup->transform());
    mesh->transform()->SetLocalPosition(Vector3(0.0f, kCupHeight, 0.0f));
    parts.controller->_SightHeight = kCupHeight;
    mesh->AddComponent<MeshFilter>()->mesh =
        Mesh::Tray(RimOutline(), kFloorThickness, kWallHeight, kWallThickness);
    auto glaze = Material::Create(kCupColor);
    glaze->smoothness = kCupSmoothness;
    auto* renderer = mesh->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterial(glaze);
    parts.controller->_MeshRenderer = renderer;
    parts.controller->_NormalAngle = Vector3::zero();
    parts.controller->_DroppingAngle = kDroppingAngle;
    parts.controller->_FillItemParent =
        GameObject::Create("FillItemParent", mesh->transform())->transform();

    parts.throwPoint = GameObject::Create("TopThrowPoint", cup->transform())->transform();
    parts.throwPoint->SetLocalPosition(Vector3(0.0f, kThrowHeight, 0.0f));
    return parts;
}

void DropCup::AddFillItems(TargetController& cup, const std::vector<Ref<GameObject>>& items) {
    if (!cup._FillItemParent) return;
    const std::vector<Vector3> places = BallPlaces();
    for (const Ref<GameObject>& item : items) {
        if (!item) continue;
        GameObject* group = GameObject::Create("InCup_" + item->name, cup._FillItemParent.get());
        const std::shared_ptr<Mesh> shape = ShapeOf(*item);
        for (std::size_t i = 0; i < places.size(); ++i) {
            GameObject* ball =
                GameObject::Create("CupBall_" + std::to_string(i), group->transform());
            ball->transform()->SetLocalPosition(places[i]);
            ball->transform()->SetLocalScale(Vector3::one() * kCupBallScale);
            ball->AddComponent<MeshFilter>()->mesh = shape;
            ball->AddComponent<MeshRenderer>()->SetSharedMaterial(Material::Create(Color::white()));
        }
        group->SetActive(cup._FillItemsInCup.empty());
        if (cup._FillItemsInCup.empty()) cup._LastItemsInCup = group;
        cup._FillItemsInCup.push_back(FillItemInCup{item, group});
    }
}
