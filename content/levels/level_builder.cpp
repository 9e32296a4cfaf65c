#include "content/levels/level_builder.h"

#include <algorithm>
#include <cmath>

#include "content/levels/level_meshes.h"
#include "content/levels/level_regions.h"
#include "content/prefabs/level_dimensions.h"

using namespace engine;

namespace {

constexpr float kDegrees = 3.14159265f / 180.0f;
// Share of the screen's height the mould may take, and how far above the
// screen's middle its centre sits, as a share of the view's half-height.
// The top bar and its side buttons take the top third of a portrait screen,
// the wheel the lowest third: the mould keeps to the band between them.
constexpr float kMouldScreenShare = 0.28f;
constexpr float kMouldRaise = 0.0f;
// Free space around the picture's sides.
constexpr float kSideMargin = 1.12f;

Vector3 CellCentre(const LevelData& level, LevelCell cell, float y) {
    const float s = level.cellSize;
    return {
        (static_cast<float>(cell.column) + 0.5f - 0.5f * static_cast<float>(level.columns())) * s,
        y, (0.5f * static_cast<float>(level.rows()) - static_cast<float>(cell.row) - 0.5f) * s};
}

std::vector<Bounds> Triggers(const LevelData& level, const LevelRegion& region) {
    const float s = level.cellSize;
    const float bottom = LevelDimensions::kFloorTop;
    const float height = LevelDimensions::kWallTop - bottom;
    std::vector<Bounds> triggers;
    for (const LevelCellBox& box : region.boxes) {
        const Vector3 first = CellCentre(level, {box.column, box.row}, 0.0f);
        const Vector3 last =
            CellCentre(level, {box.column + box.columns - 1, box.row + box.rows - 1}, 0.0f);
        triggers.emplace_back(
            Vector3((first.x + last.x) * 0.5f, bottom + height * 0.5f, (first.z + last.z) * 0.5f),
            Vector3(static_cast<float>(box.columns) * s, height, static_cast<float>(box.rows) * s));
    }
    return triggers;
}

}  // namespace

LevelCameraPose LevelBuilder::FramingPose(Vector2 size) {
    const float halfVertical = std::tan(kCameraFieldOfView * 0.5f * kDegrees);
    const float halfHorizontal = halfVertical * kPortraitAspect;
    const float pitch = kCameraPitch * kDegrees;
    // Far enough that the width fits across and the foreshortened depth fits
    // in its share of the height.
    const float forWidth = size.x * 0.5f * kSideMargin / halfHorizontal;
    const float forDepth = size.y * 0.5f * std::sin(pitch) / (halfVertical * kMouldScreenShare);
    const float distance = std::max(forWidth, forDepth);
    // Looking at a point before the mould's centre puts the mould higher up.
    const float lead = distance * halfVertical * kMouldRaise / std::sin(pitch);
    const Vector3 target(0.0f, LevelDimensions::kFloorTop, -lead);
    const Vector3 back(0.0f, std::sin(pitch), -std::cos(pitch));
    return {target + back * distance, Vector3(kCameraPitch, 0.0f, 0.0f)};
}

LevelBlueprint LevelBuilder::Build(const LevelData& level) {
    LevelBlueprint blueprint;
    blueprint.data = level;
    const std::vector<LevelRegion> regions = LevelRegions::Find(level);
    // Each area is painted on a texture of its own, over the whole of it.
    const LevelUvRect wholeTexture{Vector2(0.0f, 0.0f), Vector2(1.0f, 1.0f)};
    for (std::size_t i = 0; i < regions.size(); ++i) {
        const LevelRegion& region = regions[i];
        LevelAreaBlueprint area;
        area.name = "Area_" + std::to_string(i + 1);
        area.paletteIndex = region.paletteIndex;
        area.colour = level.palette[static_cast<std::size_t>(region.paletteIndex)].colour;
        area.capacity = region.capacity;
        area.cellCount = static_cast<int>(region.cells.size());
        area.triggers = Triggers(level, region);
        area.uv = wholeTexture;
        area.filledMesh = LevelMeshes::FilledArea(level, regions, i, wholeTexture);
        blueprint.areas.push_back(std::move(area));
    }
    const LevelMeshes::MouldLook look;
    blueprint.carvedPiece = LevelMeshes::CarvedPiece(level, regions, look);
    blueprint.wallShade = LevelMeshes::WallShade(level, regions, look);
    blueprint.completeProduct = LevelMeshes::CompleteProduct(level, regions);
    for (const LevelCell coin : level.coins) {
        blueprint.coins.push_back(CellCentre(level, coin, LevelDimensions::kCoinHeight));
    }
    blueprint.size = Vector2(static_cast<float>(level.columns()) * level.cellSize,
                             static_cast<float>(level.rows()) * level.cellSize);
    blueprint.camera = level.camera.value_or(FramingPose(blueprint.size));
    blueprint.yPosForPaint = LevelDimensions::kPaintY;
    blueprint.newYPos = LevelDimensions::kCleanY;
    blueprint.filledStartY = LevelDimensions::kFilledStartY;
    blueprint.landingHeight = LevelDimensions::kLandingHeight;
    return blueprint;
}

int LevelBuilder::CatalogueSlots(const std::vector<LevelBlueprint>& levels) {
    int slots = 0;
    for (const LevelBlueprint& level : levels) slots = std::max(slots, level.data.number);
    return slots;
}
