#include "content/levels/level_regions.h"

#include <algorithm>
#include <array>

#include "content/levels/ball_capacity.h"
#include "content/prefabs/level_dimensions.h"

using namespace engine;

namespace {

constexpr std::array<LevelCell, 4> kSides = {LevelCell{-1, 0}, LevelCell{1, 0}, LevelCell{0, -1},
                                             LevelCell{0, 1}};

std::vector<LevelCell> FloodFrom(const LevelData& level, LevelCell start, std::vector<int>& owner,
                                 int region) {
    const char symbol = level.CellAt(start.column, start.row);
    std::vector<LevelCell> cells;
    std::vector<LevelCell> open = {start};
    owner[static_cast<std::size_t>(start.row * level.columns() + start.column)] = region;
    while (!open.empty()) {
        const LevelCell cell = open.back();
        open.pop_back();
        cells.push_back(cell);
        for (const LevelCell side : kSides) {
            const LevelCell next{cell.column + side.column, cell.row + side.row};
            if (level.CellAt(next.column, next.row) != symbol) continue;
            int& mark = owner[static_cast<std::size_t>(next.row * level.columns() + next.column)];
            if (mark >= 0) continue;
            mark = region;
            open.push_back(next);
        }
    }
    std::sort(cells.begin(), cells.end(), [](LevelCell a, LevelCell b) {
        return a.row != b.row ? a.row < b.row : a.column < b.column;
    });
    return cells;
}

// Every side of a cell that borders another region or the outside has a
// wall centred on it, which takes half its thickness from the cell.
void MeasureFloor(const LevelData& level, const std::vector<int>& owner, LevelRegion& region) {
    const float size = level.cellSize;
    const float half = LevelDimensions::kWallThickness * 0.5f;
    const int self = owner[static_cast<std::size_t>(region.cells.front().row * level.columns() +
                                                    region.cells.front().column)];
    // The roomiest cell: a region where no cell has room for a ball holds none.
    float roomiest = 0.0f;
    for (const LevelCell cell : region.cells) {
        std::array<bool, 4> wall{};
        for (std::size_t i = 0; i < kSides.size(); ++i) {
            const int column = cell.column + kSides[i].column;
            const int row = cell.row + kSides[i].row;
            const bool inside = level.CellAt(column, row) != '.';
            wall[i] =
                !inside || owner[static_cast<std::size_t>(row * level.columns() + column)] != self;
            if (wall[i]) region.wallLength += size;
        }
        const float width =
            size - half * (static_cast<float>(wall[0]) + static_cast<float>(wall[1]));
        const float depth =
            size - half * (static_cast<float>(wall[2]) + static_cast<float>(wall[3]));
        region.freeArea += width * depth;
        roomiest = std::max(roomiest, std::min(width, depth));
    }
    region.capacity = BallCapacity::Of(region.freeArea, region.wallLength, roomiest,
                                       LevelDimensions::kBallRadius);
}

}  // namespace

std::vector<LevelRegion> LevelRegions::Find(const LevelData& level) {
    std::vector<int> owner(static_cast<std::size_t>(level.columns() * level.rows()), -1);
    std::vector<LevelRegion> regions;
    for (int row = 0; row < level.rows(); ++row) {
        for (int column = 0; column < level.columns(); ++column) {
            const char symbol = level.CellAt(column, row);
            if (symbol == '.' ||
                owner[static_cast<std::size_t>(row * level.columns() + column)] >= 0) {
                continue;
            }
            LevelRegion region;
            region.paletteIndex = std::max(0, level.PaletteIndexOf(symbol));
            region.cells = FloodFrom(level, {column, row}, owner, static_cast<int>(regions.size()));
            region.boxes = MergeIntoBoxes(region.cells);
            regions.push_back(std::move(region));
        }
    }
    for (LevelRegion& region : regions) MeasureFloor(level, owner, region);
    return regions;
}

std::vector<int> LevelRegions::RegionMap(const LevelData& level,
                                         const std::vector<LevelRegion>& regions) {
    std::vector<int> owner(static_cast<std::size_t>(level.columns() * level.rows()), -1);
    for (std::size_t i = 0; i < regions.size(); ++i) {
        for (const LevelCell cell : regions[i].cells) {
            owner[static_cast<std::size_t>(cell.row * level.columns() + cell.column)] =
                static_cast<int>(i);
        }
    }
    return owner;
}

std::vector<LevelCellBox> LevelRegions::MergeIntoBoxes(const std::vector<LevelCell>& cells) {
    if (cells.empty()) return {};
    int left = cells.front().column, right = left, top = cells.front().row, bottom = top;
    for (const LevelCell cell : cells) {
        left = std::min(left, cell.column);
        right = std::max(right, cell.column);
        top = std::min(top, cell.row);
        bottom = std::max(bottom, cell.row);
    }
    const int width = right - left + 1;
    // 0: not in the region, 1: in it and uncovered, 2: covered.
    std::vector<int> state(static_cast<std::size_t>(width * (bottom - top + 1)), 0);
    const auto at = [&](int column, int row) -> int& {
        return state[static_cast<std::size_t>((row - top) * width + (column - left))];
    };
    for (const LevelCell cell : cells) at(cell.column, cell.row) = 1;

    std::vector<LevelCellBox> boxes;
    for (int row = top; row <= bottom; ++row) {
        for (int column = left; column <= right; ++column) {
            if (at(column, row) != 1) continue;
            int runEnd = column;
            while (runEnd + 1 <= right && at(runEnd + 1, row) == 1) ++runEnd;
            int rowEnd = row;
            const auto runFits = [&](int r) {
                for (int c = column; c <= runEnd; ++c) {
                    if (at(c, r) != 1) return false;
                }
                return true;
            };
            while (rowEnd + 1 <= bottom && runFits(rowEnd + 1)) ++rowEnd;
            for (int r = row; r <= rowEnd; ++r) {
                for (int c = column; c <= runEnd; ++c) at(c, r) = 2;
            }
            boxes.push_back({column, row, runEnd - column + 1, rowEnd - row + 1});
        }
    }
    return boxes;
}
