#pragma once

#include <memory>
#include <string>
#include <vector>

#include "content/levels/level_data.h"
#include "engine/math/bounds.h"
#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/render/mesh.h"

// Where one area's paint goes in its own texture (the whole of it; the
// texture's resolution follows the area's size).
struct LevelUvRect {
    engine::Vector2 min;
    engine::Vector2 max;
};

// One area of a level: what its `AreaInfo` is configured with and the part
// of the filled piece that shows it. Positions are in the level's own space.
struct LevelAreaBlueprint {
    // "Area_1", "Area_2", ...: the area's object and its filled mesh.
    std::string name;
    int paletteIndex = 0;
    engine::Color colour;
    int capacity = 0;
    int cellCount = 0;
    // Box triggers that together cover the region's cells.
    std::vector<engine::Bounds> triggers;
    std::shared_ptr<engine::Mesh> filledMesh;
    LevelUvRect uv;
};

// Everything a level template is made of, built from its file: plain data
// and meshes, ready to be put into objects of a scene.
struct LevelBlueprint {
    LevelData data;
    std::vector<LevelAreaBlueprint> areas;
    // The mould: drawn and used as its static mesh collider.
    std::shared_ptr<engine::Mesh> carvedPiece;
    // The walls' shade on the floor, drawn over the mould (no collider).
    std::shared_ptr<engine::Mesh> wallShade;
    // The picture in its colours (the target and the gallery piece).
    std::shared_ptr<engine::Mesh> completeProduct;
    std::vector<engine::Vector3> coins;
    LevelCameraPose camera;
    // The picture's extent in x and z; the level's origin is its centre.
    engine::Vector2 size;
    // `LevelDetailScript` heights and the filled piece's start height.
    float yPosForPaint = 0.0f;
    float newYPos = 0.0f;
    float filledStartY = 0.0f;
    // The cup's target height: balls land and slide at it.
    float landingHeight = 0.0f;

    int TotalBalls() const {
        int total = 0;
        for (const LevelAreaBlueprint& area : areas) total += area.capacity;
        return total;
    }
};
