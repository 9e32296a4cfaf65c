#include "content/levels/placeholder_levels.h"

#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "content/authoring/scene_builder.h"
#include "content/levels/ball_palette.h"
#include "content/prefabs/ball_template.h"
#include "content/prefabs/paintable_piece.h"
#include "engine/core/game_object.h"
#include "engine/math/color.h"
#include "engine/math/mathf.h"
#include "engine/math/vector2.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "game/balls/area_info.h"
#include "game/level_flow/level_detail_script.h"

using namespace engine;

namespace {

using Outline = std::vector<Vector2>;

constexpr std::array<const char*, 10> kNames = {"Sunrise", "Leaf",  "Wave",  "Kite",    "Shell",
                                                "Garden",  "Comet", "Tulip", "Harbour", "Mosaic"};
const std::array<Color, 6> kPalette = {
    BallPalette::FromHex("#E8453C"), BallPalette::FromHex("#3A7BE0"),
    BallPalette::FromHex("#F7D13B"), BallPalette::FromHex("#3DB36B"),
    BallPalette::FromHex("#8E5BD8"), BallPalette::FromHex("#F39A1E")};
const Color kPlateColor{0.85f, 0.82f, 0.78f, 1.0f};
const Color kCoinColor{1.0f, 0.84f, 0.0f, 1.0f};

constexpr float kPlateFloor = 0.08f;
constexpr float kPlateWall = 0.25f;
constexpr float kPlateWallThickness = 0.06f;
constexpr float kAreaHeight = 0.4f;
constexpr float kFilledThickness = 0.06f;
// Balls of about 5 cm radius lie roughly this densely on a flat area.
constexpr float kBallsPerSquareUnit = 60.0f;
// Below the plate until the melt stage raises it.
constexpr float kFilledPieceHeight = -1.0f;
constexpr float kPaintHeight = 0.05f;
constexpr float kCleanHeight = 0.12f;
constexpr int kCoins = 3;

// A regular polygon whose side count, size and turn vary with the level.
Outline PlateOutline(int index) {
    const int sides = 4 + index % 5;
    const float radius = 1.5f + 0.15f * static_cast<float>(index % 3);
    const float turn = static_cast<float>(index) * 0.37f;
    Outline outline;
    for (int i = 0; i < sides; ++i) {
        const float angle = turn + 2.0f * Mathf::PI * static_cast<float>(i) / sides;
        outline.emplace_back(radius * std::cos(angle), radius * std::sin(angle));
    }
    return outline;
}

// One side of the line x = edge: keep the part where (x - edge) * side >= 0.
Outline ClipAt(const Outline& polygon, float edge, float side) {
    Outline clipped;
    const auto inside = [&](Vector2 p) { return (p.x - edge) * side >= 0.0f; };
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Vector2 a = polygon[i];
        const Vector2 b = polygon[(i + 1) % polygon.size()];
        if (inside(a)) clipped.push_back(a);
        if (inside(a) != inside(b)) {
            const float t = (edge - a.x) / (b.x - a.x);
            clipped.emplace_back(edge, a.y + t * (b.y - a.y));
        }
    }
    return clipped;
}

// The areas are vertical strips of equal width across the plate.
std::vector<Outline> SplitIntoStrips(const Outline& outline, int strips) {
    float left = outline.front().x;
    float right = left;
    for (const Vector2& p : outline) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
    }
    std::vector<Outline> regions;
    const float width = (right - left) / static_cast<float>(strips);
    for (int i = 0; i < strips; ++i) {
        const float x0 = left + width * static_cast<float>(i);
        regions.push_back(ClipAt(ClipAt(outline, x0, 1.0f), x0 + width, -1.0f));
    }
    return regions;
}

float Area(const Outline& polygon) {
    float twice = 0.0f;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Vector2 a = polygon[i];
        const Vector2 b = polygon[(i + 1) % polygon.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::abs(twice) * 0.5f;
}

struct Box2 {
    Vector2 min;
    Vector2 max;
};

Box2 BoundsOf(const Outline& polygon) {
    Box2 box{polygon.front(), polygon.front()};
    for (const Vector2& p : polygon) {
        box.min = Vector2(std::min(box.min.x, p.x), std::min(box.min.y, p.y));
        box.max = Vector2(std::max(box.max.x, p.x), std::max(box.max.y, p.y));
    }
    return box;
}

GameObject* BuildPlate(Transform* level, const Outline& outline) {
    GameObject* plate = SceneBuilder::MeshObject(
        "CarvedPiece", level, Mesh::Tray(outline, kPlateFloor, kPlateWall, kPlateWallThickness),
        kPlateColor);
    plate->AddComponent<MeshCollider>();
    return plate;
}

void BuildArea(Transform* level, const Outline& region, int number, Color color) {
    GameObject* area = GameObject::Create("Area_" + std::to_string(number), level);
    area->SetLayer(BallTemplate::kAreaLayer);
    auto* info = area->AddComponent<AreaInfo>();
    info->_AreaColorCode = color;
    info->_BallCapacity = std::max(1, static_cast<int>(Area(region) * kBallsPerSquareUnit));
    const Box2 box = BoundsOf(region);
    auto* trigger = area->AddComponent<BoxCollider>();
    trigger->SetIsTrigger(true);
    trigger->SetCenter(Vector3((box.min.x + box.max.x) * 0.5f, kPlateFloor + kAreaHeight * 0.5f,
                               (box.min.y + box.max.y) * 0.5f));
    trigger->SetSize(Vector3(box.max.x - box.min.x, kAreaHeight, box.max.y - box.min.y));
}

// Outlines are in the XZ plane: the second coordinate is z.
Transform* BuildFilledPiece(Transform* level, const std::vector<Outline>& regions,
                            const std::vector<Color>& colors) {
    GameObject* filled = GameObject::Create("FilledPiece", level);
    filled->transform()->SetLocalPosition(Vector3(0.0f, kFilledPieceHeight, 0.0f));
    for (std::size_t i = 0; i < regions.size(); ++i) {
        GameObject* part = SceneBuilder::MeshObject(
            "Area_" + std::to_string(i + 1), filled->transform(),
            Mesh::ExtrudedOutline(regions[i], kFilledThickness), colors[i]);
        // The melt stage paints and shows these.
        part->GetComponent<MeshRenderer>()->SetEnabled(false);
    }
    return filled->transform();
}

GameObject* BuildProduct(Transform* level, const std::vector<Outline>& regions,
                         const std::vector<Color>& colors) {
    GameObject* product = GameObject::Create("CompleteProduct", level);
    product->transform()->SetLocalPosition(Vector3(0.0f, 0.0f, 2.6f));
    product->transform()->SetLocalScale(Vector3(0.3f, 0.3f, 0.3f));
    for (std::size_t i = 0; i < regions.size(); ++i) {
        SceneBuilder::MeshObject("Part_" + std::to_string(i + 1), product->transform(),
                                 Mesh::ExtrudedOutline(regions[i], kFilledThickness), colors[i]);
    }
    return product;
}

GameObject* BuildCoins(Transform* level) {
    GameObject* coins = GameObject::Create("Coins", level);
    const std::shared_ptr<Material> gold = Material::Create(kCoinColor);
    for (int i = 0; i < kCoins; ++i) {
        GameObject* coin = GameObject::Create("Coin_" + std::to_string(i + 1), coins->transform());
        coin->tag = "CurrencyCoin";
        coin->transform()->SetLocalPosition(
            Vector3(-0.5f + 0.5f * static_cast<float>(i), kPlateFloor + 0.05f, -0.4f));
        coin->AddComponent<MeshFilter>()->mesh = Mesh::Cylinder(0.1f, 0.02f);
        coin->AddComponent<MeshRenderer>()->SetSharedMaterial(gold);
    }
    return coins;
}

}  // namespace

std::vector<Transform*> PlaceholderLevels::Build(Transform* catalogue, int count) {
    std::vector<Transform*> levels;
    for (int i = 0; i < count; ++i) levels.push_back(BuildLevel(catalogue, i));
    return levels;
}

Transform* PlaceholderLevels::BuildLevel(Transform* catalogue, int index) {
    GameObject* level = GameObject::Create("Level_" + std::to_string(index + 1), catalogue);
    // Templates stay asleep; the catalogue shows a copy of the one it plays.
    level->SetActive(false);
    const Outline outline = PlateOutline(index);
    const std::vector<Outline> regions = SplitIntoStrips(outline, 2 + index % 2);
    std::vector<Color> colors;
    std::vector<std::shared_ptr<Material>> palette;
    for (std::size_t i = 0; i < regions.size(); ++i) {
        colors.push_back(kPalette[(static_cast<std::size_t>(index) + i * 2) % kPalette.size()]);
        palette.push_back(Material::Create(colors.back()));
    }

    auto* details = level->AddComponent<LevelDetailScript>();
    details->_Name = kNames[static_cast<std::size_t>(index) % kNames.size()];
    details->_CarvedPiece = BuildPlate(level->transform(), outline);
    for (std::size_t i = 0; i < regions.size(); ++i) {
        BuildArea(level->transform(), regions[i], static_cast<int>(i) + 1, colors[i]);
    }
    details->_FilledPiece = BuildFilledPiece(level->transform(), regions, colors);
    PaintablePiece::Equip(details->_FilledPiece.get(), level->name);
    details->_YPosForPaint = kPaintHeight;
    details->_NewYPos = kCleanHeight;
    details->_CompleteProduct = BuildProduct(level->transform(), regions, colors);
    details->_CurrencyCoins = BuildCoins(level->transform());
    details->_Mats = std::move(palette);
    return level->transform();
}
