#include "content/levels/level_template_builder.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/authoring/scene_builder.h"
#include "content/prefabs/ball_template.h"
#include "content/prefabs/paintable_piece.h"
#include "engine/core/game_object.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "game/balls/area_info.h"
#include "game/level_flow/gallery_piece.h"
#include "game/level_flow/level_camera_framing.h"
#include "game/level_flow/level_detail_script.h"
#include "game/tools/paint_save_helper.h"
#include "game/ui/target_picture_fit.h"

using namespace engine;
using namespace game;

namespace {

// How far before the camera the target picture floats: well past the near
// plane, well before the mould.
constexpr float kTargetDistance = 1.5f;
// Share of the target circle the picture's corners may reach.
constexpr float kTargetFill = 0.9f;
// The mould is matte plaster, the product a little glossy.
constexpr float kMouldSmoothness = 0.25f;
constexpr float kProductSmoothness = 0.45f;
const Color kCoinColor{1.0f, 0.80f, 0.18f, 1.0f};
constexpr float kCoinRadius = 0.07f;
constexpr float kCoinThickness = 0.02f;
// Turns a tile lying face up in the level's xz plane upright, its face
// towards -z and the picture's top up.
const Vector3 kUpright{-90.0f, 0.0f, 0.0f};

GameObject* MeshPart(const std::string& name, Transform* parent, std::shared_ptr<Mesh> mesh,
                     std::shared_ptr<Material> material) {
    GameObject* part = GameObject::Create(name, parent);
    part->AddComponent<MeshFilter>()->mesh = std::move(mesh);
    part->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(material));
    return part;
}

// Vertex colours carry the mould's shading; its pastel is the material the
// level start gives it (the level's theme, CatalogueBuilder).
GameObject* BuildCarvedPiece(const LevelBlueprint& blueprint, Transform* level) {
    auto material = Material::Create(Color::white());
    material->smoothness = kMouldSmoothness;
    GameObject* carved = MeshPart("CarvedPiece", level, blueprint.carvedPiece, material);
    carved->AddComponent<MeshCollider>();
    if (blueprint.wallShade) {
        // Black with the shade in its vertex alpha, blended over the floor.
        auto shade = Material::Create(Color::white(), ShaderKind::Unlit);
        shade->renderQueue = Material::kTransparentQueue;
        MeshPart("WallShade", carved->transform(), blueprint.wallShade, std::move(shade));
    }
    return carved;
}

void BuildArea(const LevelAreaBlueprint& blueprint, Transform* level) {
    GameObject* area = GameObject::Create(blueprint.name, level);
    area->SetLayer(BallTemplate::kAreaLayer);
    auto* info = area->AddComponent<AreaInfo>();
    info->_AreaColorCode = blueprint.colour;
    info->_BallCapacity = blueprint.capacity;
    for (const Bounds& box : blueprint.triggers) {
        auto* trigger = area->AddComponent<BoxCollider>();
        trigger->SetIsTrigger(true);
        trigger->SetCenter(box.center);
        trigger->SetSize(box.size());
    }
}

// Below the plate until the melt stage raises it; the melt stage paints and
// shows each area's part.
Transform* BuildFilledPiece(const LevelBlueprint& blueprint, Transform* level) {
    GameObject* filled = GameObject::Create("FilledPiece", level);
    filled->transform()->SetLocalPosition(Vector3(0.0f, blueprint.filledStartY, 0.0f));
    for (const LevelAreaBlueprint& area : blueprint.areas) {
        GameObject* part = SceneBuilder::MeshObject(area.name, filled->transform(), area.filledMesh,
                                                    Color::white());
        part->GetComponent<MeshRenderer>()->SetEnabled(false);
    }
    return filled->transform();
}

float HalfDiagonal(Vector2 size) { return 0.5f * std::sqrt(size.x * size.x + size.y * size.y); }

std::string TemplateName(const LevelBlueprint& blueprint) {
    return "Level_" + std::to_string(blueprint.data.number);
}

// The product's picture lying face up in its holder's xz plane, as the
// level's own pieces lie.
GameObject* ProductTile(const LevelBlueprint& blueprint, const std::string& name, Transform* parent,
                        ShaderKind shader) {
    auto material = Material::Create(Color::white(), shader);
    material->smoothness = kProductSmoothness;
    GameObject* holder = GameObject::Create(name, parent);
    MeshPart("Picture", holder->transform(), blueprint.completeProduct, material);
    return holder;
}

// The target picture stands upright before the level's camera; once the
// level plays, TargetPictureFit keeps it on the camera's ray through the
// target circle's centre, small enough that its corners stay inside it.
GameObject* BuildCompleteProduct(const LevelBlueprint& blueprint, Transform* level) {
    // Unlit: the target shows the very colours the wheel offers.
    GameObject* product = ProductTile(blueprint, "CompleteProduct", level, ShaderKind::Unlit);
    // The holder takes the camera's facing; the picture stands up in it.
    product->transform()->Find("Picture")->SetLocalEulerAngles(kUpright);
    auto* fit = product->AddComponent<TargetPictureFit>();
    fit->_Distance = kTargetDistance;
    fit->_Fill = kTargetFill;
    fit->_HalfDiagonal = HalfDiagonal(blueprint.size);
    return product;
}

GameObject* BuildCoins(const LevelBlueprint& blueprint, Transform* level) {
    GameObject* coins = GameObject::Create("Coins", level);
    auto gold = Material::Create(kCoinColor);
    gold->smoothness = 0.8f;
    const std::shared_ptr<Mesh> disc = Mesh::Cylinder(kCoinRadius, kCoinThickness);
    for (std::size_t i = 0; i < blueprint.coins.size(); ++i) {
        GameObject* coin =
            MeshPart("Coin_" + std::to_string(i + 1), coins->transform(), disc, gold);
        coin->tag = "CurrencyCoin";
        coin->transform()->SetLocalPosition(blueprint.coins[i]);
        auto* trigger = coin->AddComponent<BoxCollider>();
        trigger->SetIsTrigger(true);
        trigger->SetSize(Vector3(2.0f * kCoinRadius, 0.1f, 2.0f * kCoinRadius));
    }
    return coins;
}

// The level's areas as its filled piece has them, showing the paint the
// played piece saved under the same names.
GameObject* BuildPaintedCopy(const LevelBlueprint& blueprint, Transform* piece) {
    GameObject* painted = GameObject::Create("Painted", piece);
    for (const LevelAreaBlueprint& area : blueprint.areas) {
        SceneBuilder::MeshObject(area.name, painted->transform(), area.filledMesh, Color::white());
    }
    PaintablePiece::Equip(painted->transform(), TemplateName(blueprint));
    for (PaintSaveHelper* helper : painted->GetComponentsInChildren<PaintSaveHelper>(true)) {
        helper->_SaveFrom = false;
    }
    painted->SetActive(false);
    return painted;
}

}  // namespace

std::vector<std::shared_ptr<Material>> LevelTemplateBuilder::PaletteMaterials(
    const LevelBlueprint& blueprint) {
    std::vector<std::shared_ptr<Material>> materials;
    for (const LevelPaletteEntry& entry : blueprint.data.palette) {
        materials.push_back(Material::Create(entry.colour));
    }
    return materials;
}

Transform* LevelTemplateBuilder::Build(const LevelBlueprint& blueprint, Transform* catalogue) {
    const LevelData& data = blueprint.data;
    GameObject* level = GameObject::Create(TemplateName(blueprint), catalogue);
    // Templates stay asleep; the catalogue shows a copy of the one it plays.
    level->SetActive(false);
    auto* details = level->AddComponent<LevelDetailScript>();
    details->_Name = data.name;
    details->_UseLiquid = data.liquid;
    details->_IsBonusLevel = data.bonus;
    details->_IsSpecialLevel = data.special;
    details->_CarvedPiece = BuildCarvedPiece(blueprint, level->transform());
    for (const LevelAreaBlueprint& area : blueprint.areas) BuildArea(area, level->transform());
    details->_FilledPiece = BuildFilledPiece(blueprint, level->transform());
    PaintablePiece::Equip(details->_FilledPiece.get(), level->name);
    details->_YPosForPaint = blueprint.yPosForPaint;
    details->_NewYPos = blueprint.newYPos;
    details->_CompleteProduct = BuildCompleteProduct(blueprint, level->transform());
    details->_CurrencyCoins = BuildCoins(blueprint, level->transform());
    details->_Mats = PaletteMaterials(blueprint);
    auto* framing = level->AddComponent<LevelCameraFraming>();
    framing->_CameraPos = blueprint.camera.position;
    framing->_CameraRot = blueprint.camera.rotation;
    return level->transform();
}

GameObject* LevelTemplateBuilder::BuildGalleryPiece(const LevelBlueprint& blueprint,
                                                    Transform* gallery, float size) {
    GameObject* piece = ProductTile(blueprint, "Art_" + std::to_string(blueprint.data.number),
                                    gallery, ShaderKind::Lit);
    auto* display = piece->AddComponent<GalleryPiece>();
    display->_Picture = piece->transform()->Find("Picture")->gameObject();
    display->_Painted = BuildPaintedCopy(blueprint, piece->transform());
    // The finished piece flies onto this place taking its pose, and the
    // piece lies in the level's xz plane: the place itself stands upright.
    piece->transform()->SetLocalEulerAngles(kUpright);
    const float scale = size / std::max({blueprint.size.x, blueprint.size.y, 0.01f});
    piece->transform()->SetLocalScale(Vector3(scale, scale, scale));
    return piece;
}
