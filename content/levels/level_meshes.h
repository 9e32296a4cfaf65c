#pragma once

#include <memory>
#include <vector>

#include "content/levels/level_blueprint.h"
#include "content/levels/level_regions.h"
#include "engine/math/color.h"
#include "engine/render/mesh.h"

// The meshes of a level, built from its picture cell by cell but with
// coplanar faces merged (one quad per rectangle of a region, one wall per
// straight run of boundary), so a large level stays cheap to draw.
class LevelMeshes {
public:
    // Shading of the mould, multiplied by its material's colour (the level's
    // theme pastel): the floor of each region takes a little of its area's
    // colour; the walls' chamfers catch the light, their upright faces are
    // darker and darker still at their feet, so the walls read as carved and
    // the regions at a glance whatever the theme. The floor stays a little
    // under full light, so the palest balls still stand out on it.
    struct MouldLook {
        engine::Color floor{0.9f, 0.9f, 0.9f, 1.0f};
        engine::Color wallTop{0.96f, 0.96f, 0.96f, 1.0f};
        engine::Color bevel = engine::Color::white();
        engine::Color wallFace{0.84f, 0.84f, 0.84f, 1.0f};
        engine::Color wallFoot{0.6f, 0.6f, 0.6f, 1.0f};
        float regionTint = 0.1f;
        // The floor's shade at a wall's foot (the black's opacity) and how far
        // from the wall it fades out, in metres.
        float footShade = 0.22f;
        float footShadeWidth = 0.06f;
    };

    // The plate with bevelled walls along every region boundary and along the
    // outline, standing on y = 0.
    static std::shared_ptr<engine::Mesh> CarvedPiece(const LevelData& level,
                                                     const std::vector<LevelRegion>& regions,
                                                     const MouldLook& look);
    // The soft shade the walls cast on the floor at their feet: a strip on
    // either floor side of every wall, black fading from `look.footShade`
    // at the wall to clear, a little above the floor. Drawn blended over the
    // mould; it is not part of the mould's collider or its floor colours.
    static std::shared_ptr<engine::Mesh> WallShade(const LevelData& level,
                                                   const std::vector<LevelRegion>& regions,
                                                   const MouldLook& look);
    // One slab per region with uvs spread over `uv` (white: the melt stage
    // paints it).
    static std::shared_ptr<engine::Mesh> FilledArea(const LevelData& level,
                                                    const std::vector<LevelRegion>& regions,
                                                    std::size_t region, const LevelUvRect& uv);
    // The picture as a flat tile in its colours.
    static std::shared_ptr<engine::Mesh> CompleteProduct(const LevelData& level,
                                                         const std::vector<LevelRegion>& regions);
};
