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
    // colour and the walls are a shade darker, so the regions read at a
    // glance whatever the theme.
    struct MouldLook {
        engine::Color floor = engine::Color::white();
        engine::Color wall{0.88f, 0.88f, 0.88f, 1.0f};
        float regionTint = 0.16f;
    };

    // The plate with bevelled walls along every region boundary and along the
    // outline, standing on y = 0.
    static std::shared_ptr<engine::Mesh> CarvedPiece(const LevelData& level,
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
