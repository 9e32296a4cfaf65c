#pragma once

#include <vector>

#include "content/levels/level_data.h"

// A rectangle of cells: its top-left cell and its size in cells.
struct LevelCellBox {
    int column = 0;
    int row = 0;
    int columns = 1;
    int rows = 1;
};

// One connected region of one colour: it becomes one area of the mould.
struct LevelRegion {
    int paletteIndex = 0;
    // In reading order; the first is the region's top-left cell.
    std::vector<LevelCell> cells;
    // Few rectangles that together cover exactly the cells.
    std::vector<LevelCellBox> boxes;
    // Floor between the walls (m²) and wall length along its inside (m).
    float freeArea = 0.0f;
    float wallLength = 0.0f;
    int capacity = 0;
};

// Splits a level's picture into regions: cells of one colour that touch by
// a side belong together (touching corners do not join them).
class LevelRegions {
public:
    // In reading order of their first cells.
    static std::vector<LevelRegion> Find(const LevelData& level);
    // Per cell, the index of its region, or -1 for no cell; row by row.
    static std::vector<int> RegionMap(const LevelData& level,
                                      const std::vector<LevelRegion>& regions);
    // Greedy cover: from each uncovered cell in reading order, the widest run
    // to the right, then as many rows down as the run fits.
    static std::vector<LevelCellBox> MergeIntoBoxes(const std::vector<LevelCell>& cells);
};
