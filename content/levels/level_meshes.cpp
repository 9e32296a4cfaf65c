#include "content/levels/level_meshes.h"

#include <algorithm>
#include <cmath>

#include "content/prefabs/level_dimensions.h"

using namespace engine;

namespace {

// Cell corners of the picture in the level's space: x grows to the right,
// z away from the camera, so the picture's top row is the far one.
class Grid {
public:
    explicit Grid(const LevelData& level)
        : size_(level.cellSize),
          left_(-0.5f * static_cast<float>(level.columns()) * level.cellSize),
          top_(0.5f * static_cast<float>(level.rows()) * level.cellSize) {}

    Vector2 Corner(int column, int row) const {
        return {left_ + static_cast<float>(column) * size_, top_ - static_cast<float>(row) * size_};
    }
    float cellSize() const { return size_; }

private:
    float size_;
    float left_;
    float top_;
};

Vector3 At(Vector2 point, float y) { return {point.x, y, point.y}; }

// Flat-shaded faces; each convex polygon is wound so that it faces `outward`.
class MeshWriter {
public:
    MeshWriter() : mesh_(std::make_shared<Mesh>()) {}

    void Polygon(const std::vector<Vector3>& corners, Vector3 outward, Color colour,
                 const std::vector<Vector2>& uvs = {}) {
        Polygon(corners, outward, std::vector<Color>(corners.size(), colour), uvs);
    }

    // One colour per corner, blended across the face.
    void Polygon(const std::vector<Vector3>& corners, Vector3 outward,
                 const std::vector<Color>& colours, const std::vector<Vector2>& uvs = {}) {
        const int first = static_cast<int>(mesh_->vertices.size());
        const Vector3 normal = outward.normalized();
        for (std::size_t i = 0; i < corners.size(); ++i) {
            mesh_->vertices.push_back(corners[i]);
            mesh_->normals.push_back(normal);
            mesh_->colors.push_back(colours[i]);
            mesh_->uv.push_back(i < uvs.size() ? uvs[i] : Vector2::zero());
        }
        const Vector3 face = Vector3::Cross(corners[1] - corners[0], corners[2] - corners[0]);
        const bool flip = Vector3::Dot(face, outward) < 0.0f;
        for (int i = 1; i + 1 < static_cast<int>(corners.size()); ++i) {
            mesh_->triangles.push_back(first);
            mesh_->triangles.push_back(first + (flip ? i + 1 : i));
            mesh_->triangles.push_back(first + (flip ? i : i + 1));
        }
    }

    std::shared_ptr<Mesh> Finish(const std::string& name) {
        mesh_->name = name;
        mesh_->RecalculateBounds();
        mesh_->Apply();
        return mesh_;
    }

private:
    std::shared_ptr<Mesh> mesh_;
};

// A straight run of cell sides on one grid line, from corner `from` to
// corner `to`; `key` tells what lies on either side (the caller's code).
struct EdgeRun {
    LevelCell from;
    LevelCell to;
    bool horizontal = true;
    int key = 0;
};

// `key(a, b)` for the cells on either side of a cell side (above and below a
// horizontal side, left and right of a vertical one): 0 for no edge, any
// other value for an edge; neighbouring sides with the same key merge.
template <class Key>
std::vector<EdgeRun> Runs(const LevelData& level, Key key) {
    std::vector<EdgeRun> runs;
    for (int line = 0; line <= level.rows(); ++line) {
        for (int column = 0; column < level.columns();) {
            const int k = key(LevelCell{column, line - 1}, LevelCell{column, line});
            int end = column + 1;
            while (k != 0 && end < level.columns() &&
                   key(LevelCell{end, line - 1}, LevelCell{end, line}) == k) {
                ++end;
            }
            if (k != 0) runs.push_back({{column, line}, {end, line}, true, k});
            column = end;
        }
    }
    for (int line = 0; line <= level.columns(); ++line) {
        for (int row = 0; row < level.rows();) {
            const int k = key(LevelCell{line - 1, row}, LevelCell{line, row});
            int end = row + 1;
            while (k != 0 && end < level.rows() &&
                   key(LevelCell{line - 1, end}, LevelCell{line, end}) == k) {
                ++end;
            }
            if (k != 0) runs.push_back({{line, row}, {line, end}, false, k});
            row = end;
        }
    }
    return runs;
}

class RegionLookup {
public:
    RegionLookup(const LevelData& level, const std::vector<LevelRegion>& regions)
        : level_(level), owner_(LevelRegions::RegionMap(level, regions)) {}

    // -1 outside the picture or on an empty cell.
    int At(LevelCell cell) const {
        if (cell.row < 0 || cell.row >= level_.rows() || cell.column < 0 ||
            cell.column >= level_.columns()) {
            return -1;
        }
        return owner_[static_cast<std::size_t>(cell.row * level_.columns() + cell.column)];
    }

private:
    const LevelData& level_;
    std::vector<int> owner_;
};

// Outward direction, in the XZ plane, of a run's side where cell `b` lies
// when `towardB` is set (below a horizontal side is toward -z).
Vector3 Across(const EdgeRun& run, bool towardB) {
    const Vector3 toB = run.horizontal ? Vector3(0.0f, 0.0f, -1.0f) : Vector3(1.0f, 0.0f, 0.0f);
    return towardB ? toB : toB * -1.0f;
}

// An upright strip on a run from y0 to y1, facing `outward`.
void Strip(MeshWriter& writer, const Grid& grid, const EdgeRun& run, float y0, float y1,
           Vector3 outward, Color colour, Vector2 uvFrom = {}, Vector2 uvTo = {}) {
    const Vector2 a = grid.Corner(run.from.column, run.from.row);
    const Vector2 b = grid.Corner(run.to.column, run.to.row);
    writer.Polygon({At(a, y0), At(b, y0), At(b, y1), At(a, y1)}, outward, colour,
                   {uvFrom, uvTo, uvTo, uvFrom});
}

// The shade of a wall's face at height y: the upright faces darken toward
// the floor, as if the wall shaded its own foot, the chamfers catch the
// light and the top lies between, so each wall reads as carved.
class WallShading {
public:
    explicit WallShading(const LevelMeshes::MouldLook& look) : look_(look) {}

    Color Upright(float y) const {
        // Linear in y, so the face's own blend between its corners gives the
        // foot's shade where the wall meets the floor.
        const float span =
            LevelDimensions::kWallTop - LevelDimensions::kBevel - LevelDimensions::kFloorTop;
        return Color::LerpUnclamped(look_.wallFoot, look_.wallFace,
                                    (y - LevelDimensions::kFloorTop) / span);
    }
    const Color& Chamfer() const { return look_.bevel; }
    const Color& Top() const { return look_.wallTop; }

private:
    const LevelMeshes::MouldLook& look_;
};

// A wall on a run: centred on it, reaching half a thickness past both ends
// so walls meeting at a corner close it; bevelled along both top edges.
void Wall(MeshWriter& writer, const Grid& grid, const EdgeRun& run, const WallShading& shading) {
    const float half = LevelDimensions::kWallThickness * 0.5f;
    const float bevel = LevelDimensions::kBevel;
    const float top = LevelDimensions::kWallTop;
    Vector2 from = grid.Corner(run.from.column, run.from.row);
    Vector2 to = grid.Corner(run.to.column, run.to.row);
    const Vector2 along = (to - from).normalized();
    from = from - along * half;
    to = to + along * half;
    const Vector3 side(-along.y, 0.0f, along.x);
    // The cross-section, as (offset along `side`, height), bottom to bottom.
    const std::vector<Vector2> profile = {{-half, 0.0f},        {-half, top - bevel},
                                          {-half + bevel, top}, {half - bevel, top},
                                          {half, top - bevel},  {half, 0.0f}};
    const auto point = [&](Vector2 end, Vector2 p) { return At(end, p.y) + side * p.x; };
    const auto shade = [&](std::size_t edge, Vector2 p) {
        if (edge == 0 || edge + 2 == profile.size()) return shading.Upright(p.y);
        return edge == 2 ? shading.Top() : shading.Chamfer();
    };
    for (std::size_t i = 0; i + 1 < profile.size(); ++i) {
        const Vector2 p = profile[i], q = profile[i + 1];
        // Perpendicular to the profile's edge, away from the wall's inside.
        Vector3 outward = side * (q.y - p.y) * -1.0f + Vector3(0.0f, q.x - p.x, 0.0f);
        const Vector2 mid = (p + q) * 0.5f;
        if (Vector3::Dot(outward, side * mid.x + Vector3(0.0f, mid.y - top * 0.5f, 0.0f)) < 0.0f) {
            outward = outward * -1.0f;
        }
        writer.Polygon({point(from, p), point(to, p), point(to, q), point(from, q)}, outward,
                       std::vector<Color>{shade(i, p), shade(i, p), shade(i, q), shade(i, q)});
    }
    std::vector<Vector3> startCap, endCap;
    std::vector<Color> capShades;
    for (const Vector2 p : profile) {
        startCap.push_back(point(from, p));
        endCap.push_back(point(to, p));
        capShades.push_back(shading.Upright(p.y));
    }
    const Vector3 forward(along.x, 0.0f, along.y);
    writer.Polygon(startCap, forward * -1.0f, capShades);
    writer.Polygon(endCap, forward, capShades);
}

// A box of cells as a horizontal quad at height y facing up or down.
void BoxFace(MeshWriter& writer, const Grid& grid, const LevelCellBox& box, float y, bool up,
             Color colour, const std::vector<Vector2>& uvs = {}) {
    const Vector2 a = grid.Corner(box.column, box.row);
    const Vector2 b = grid.Corner(box.column + box.columns, box.row + box.rows);
    writer.Polygon({At({a.x, a.y}, y), At({b.x, a.y}, y), At({b.x, b.y}, y), At({a.x, b.y}, y)},
                   Vector3(0.0f, up ? 1.0f : -1.0f, 0.0f), colour, uvs);
}

Color Darker(Color colour, float share) {
    return Color(colour.r * (1.0f - share), colour.g * (1.0f - share), colour.b * (1.0f - share),
                 colour.a);
}

struct CellBounds {
    int left = 0, top = 0, right = 0, bottom = 0;
    int columns() const { return right - left + 1; }
    int rows() const { return bottom - top + 1; }
};

CellBounds BoundsOf(const LevelRegion& region) {
    CellBounds bounds{region.cells.front().column, region.cells.front().row,
                      region.cells.front().column, region.cells.front().row};
    for (const LevelCell cell : region.cells) {
        bounds.left = std::min(bounds.left, cell.column);
        bounds.right = std::max(bounds.right, cell.column);
        bounds.top = std::min(bounds.top, cell.row);
        bounds.bottom = std::max(bounds.bottom, cell.row);
    }
    return bounds;
}

}  // namespace

std::shared_ptr<Mesh> LevelMeshes::CarvedPiece(const LevelData& level,
                                               const std::vector<LevelRegion>& regions,
                                               const MouldLook& look) {
    const Grid grid(level);
    const RegionLookup lookup(level, regions);
    MeshWriter writer;
    for (const LevelRegion& region : regions) {
        const Color tinted = Color::Lerp(
            look.floor, level.palette[static_cast<std::size_t>(region.paletteIndex)].colour,
            look.regionTint);
        for (const LevelCellBox& box : region.boxes) {
            BoxFace(writer, grid, box, LevelDimensions::kFloorTop, true, tinted);
            BoxFace(writer, grid, box, 0.0f, false, look.wallFace);
        }
    }
    const auto wallBetween = [&](LevelCell a, LevelCell b) {
        const int ra = lookup.At(a), rb = lookup.At(b);
        return ra != rb ? 1 : 0;
    };
    const WallShading shading(look);
    for (const EdgeRun& run : Runs(level, wallBetween)) Wall(writer, grid, run, shading);
    return writer.Finish("CarvedPiece");
}

std::shared_ptr<Mesh> LevelMeshes::WallShade(const LevelData& level,
                                             const std::vector<LevelRegion>& regions,
                                             const MouldLook& look) {
    const Grid grid(level);
    const RegionLookup lookup(level, regions);
    // Above the floor by enough to never fight it for depth, below the
    // painted piece's top, which covers it in the melt stage.
    const float y = LevelDimensions::kFloorTop + 0.002f;
    const float half = LevelDimensions::kWallThickness * 0.5f;
    // A narrow cell keeps most of its floor unshaded.
    const float width = std::min(look.footShadeWidth, 0.3f * level.cellSize);
    const Color dark(0.0f, 0.0f, 0.0f, look.footShade);
    const Color clear(0.0f, 0.0f, 0.0f, 0.0f);
    // Bit 1: floor on side a of the wall, bit 2: on side b.
    const auto floorSides = [&](LevelCell a, LevelCell b) {
        const int ra = lookup.At(a), rb = lookup.At(b);
        if (ra == rb) return 0;
        return (ra >= 0 ? 1 : 0) | (rb >= 0 ? 2 : 0);
    };
    MeshWriter writer;
    for (const EdgeRun& run : Runs(level, floorSides)) {
        const Vector3 from = At(grid.Corner(run.from.column, run.from.row), y);
        const Vector3 to = At(grid.Corner(run.to.column, run.to.row), y);
        for (const int side : {1, 2}) {
            if ((run.key & side) == 0) continue;
            const Vector3 across = Across(run, side == 2);
            const Vector3 foot = across * half, edge = across * (half + width);
            writer.Polygon({from + foot, to + foot, to + edge, from + edge}, Vector3::up(),
                           std::vector<Color>{dark, dark, clear, clear});
        }
    }
    return writer.Finish("WallShade");
}

std::shared_ptr<Mesh> LevelMeshes::FilledArea(const LevelData& level,
                                              const std::vector<LevelRegion>& regions,
                                              std::size_t index, const LevelUvRect& uv) {
    const Grid grid(level);
    const RegionLookup lookup(level, regions);
    const LevelRegion& region = regions[index];
    const CellBounds bounds = BoundsOf(region);
    // A grid corner of the region to its place in the area's uv rectangle
    // (v grows toward the picture's top).
    const auto uvOf = [&](int column, int row) {
        const float u =
            static_cast<float>(column - bounds.left) / static_cast<float>(bounds.columns());
        const float v =
            static_cast<float>(bounds.bottom + 1 - row) / static_cast<float>(bounds.rows());
        return Vector2(uv.min.x + u * (uv.max.x - uv.min.x), uv.min.y + v * (uv.max.y - uv.min.y));
    };
    const float top = LevelDimensions::kFilledThickness;
    MeshWriter writer;
    for (const LevelCellBox& box : region.boxes) {
        const std::vector<Vector2> uvs = {uvOf(box.column, box.row),
                                          uvOf(box.column + box.columns, box.row),
                                          uvOf(box.column + box.columns, box.row + box.rows),
                                          uvOf(box.column, box.row + box.rows)};
        BoxFace(writer, grid, box, top, true, Color::white(), uvs);
        BoxFace(writer, grid, box, 0.0f, false, Color::white(), uvs);
    }
    const int self = static_cast<int>(index);
    // 1: the region lies on side a, 2: on side b.
    const auto edge = [&](LevelCell a, LevelCell b) {
        const bool inA = lookup.At(a) == self, inB = lookup.At(b) == self;
        return inA == inB ? 0 : (inA ? 1 : 2);
    };
    for (const EdgeRun& run : Runs(level, edge)) {
        Strip(writer, grid, run, 0.0f, top, Across(run, run.key == 1), Color::white(),
              uvOf(run.from.column, run.from.row), uvOf(run.to.column, run.to.row));
    }
    return writer.Finish("Area_" + std::to_string(index + 1));
}

std::shared_ptr<Mesh> LevelMeshes::CompleteProduct(const LevelData& level,
                                                   const std::vector<LevelRegion>& regions) {
    const Grid grid(level);
    const RegionLookup lookup(level, regions);
    const float top = LevelDimensions::kProductThickness;
    const auto colourOf = [&](const LevelRegion& region) {
        return level.palette[static_cast<std::size_t>(region.paletteIndex)].colour;
    };
    MeshWriter writer;
    for (const LevelRegion& region : regions) {
        for (const LevelCellBox& box : region.boxes) {
            BoxFace(writer, grid, box, top, true, colourOf(region));
            BoxFace(writer, grid, box, 0.0f, false, Darker(colourOf(region), 0.3f));
        }
    }
    // Rim: region + 1 on the filled side, signed by the side it is on.
    const auto rim = [&](LevelCell a, LevelCell b) {
        const int ra = lookup.At(a), rb = lookup.At(b);
        if ((ra < 0) == (rb < 0)) return 0;
        return ra >= 0 ? ra + 1 : -(rb + 1);
    };
    for (const EdgeRun& run : Runs(level, rim)) {
        const LevelRegion& region = regions[static_cast<std::size_t>(std::abs(run.key) - 1)];
        Strip(writer, grid, run, 0.0f, top, Across(run, run.key > 0),
              Darker(colourOf(region), 0.2f));
    }
    return writer.Finish("CompleteProduct");
}
