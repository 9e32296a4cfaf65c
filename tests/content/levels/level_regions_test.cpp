// Splitting a picture into regions: which cells belong together, the boxes
// that cover them and the room they give.

#include <gtest/gtest.h>

#include <set>

#include "content/levels/level_regions.h"

using namespace engine;

namespace {

LevelData Picture(std::vector<std::string> rows) {
    LevelData level;
    level.fileName = "test.json";
    level.palette = {{'r', "red", {}}, {'b', "blue", {}}, {'g', "green", {}}};
    level.picture = std::move(rows);
    return level;
}

// Every cell of the region is in exactly one of its boxes, and no box holds
// a cell outside it.
void ExpectBoxesCoverExactly(const LevelRegion& region) {
    std::set<std::pair<int, int>> cells, covered;
    for (const LevelCell cell : region.cells) cells.insert({cell.column, cell.row});
    for (const LevelCellBox& box : region.boxes) {
        for (int row = box.row; row < box.row + box.rows; ++row) {
            for (int column = box.column; column < box.column + box.columns; ++column) {
                EXPECT_TRUE(covered.insert({column, row}).second) << "covered twice";
            }
        }
    }
    EXPECT_EQ(covered, cells);
}

struct RegionCase {
    const char* name;
    std::vector<std::string> picture;
    // Per region in reading order of first cells: symbol, cells, boxes.
    std::vector<std::tuple<char, int, int>> regions;
};

class RegionTable : public ::testing::TestWithParam<RegionCase> {};

TEST_P(RegionTable, CellsJoinBySidesAndBoxesCoverThem) {
    const RegionCase& c = GetParam();
    const LevelData level = Picture(c.picture);
    const std::vector<LevelRegion> regions = LevelRegions::Find(level);
    ASSERT_EQ(regions.size(), c.regions.size());
    for (std::size_t i = 0; i < regions.size(); ++i) {
        SCOPED_TRACE("region " + std::to_string(i + 1));
        const auto [symbol, cells, boxes] = c.regions[i];
        EXPECT_EQ(level.palette[static_cast<std::size_t>(regions[i].paletteIndex)].symbol, symbol);
        EXPECT_EQ(static_cast<int>(regions[i].cells.size()), cells);
        EXPECT_EQ(static_cast<int>(regions[i].boxes.size()), boxes);
        EXPECT_GT(regions[i].capacity, 0);
        ExpectBoxesCoverExactly(regions[i]);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, RegionTable,
    ::testing::Values(
        RegionCase{"LShape", {"r..", "r..", "rrr"}, {{'r', 5, 2}}},
        // Touching corners do not join: two red regions.
        RegionCase{"SameColourApart",
                   {"rrb", "rrb", "bbr"},
                   {{'r', 4, 1}, {'b', 2, 1}, {'b', 2, 1}, {'r', 1, 1}}},
        RegionCase{"SameColourFarApart", {"rbr", "rbr"}, {{'r', 2, 1}, {'b', 2, 1}, {'r', 2, 1}}},
        RegionCase{"OneCell", {"bbb", "brb", "bbb"}, {{'b', 8, 4}, {'r', 1, 1}}},
        // A ring around a hole of another colour and around an empty hole.
        RegionCase{"RingAroundAnotherColour",
                   {"rrrr", "rbbr", "rbbr", "rrrr"},
                   {{'r', 12, 4}, {'b', 4, 1}}},
        RegionCase{"RingAroundNothing", {"rrr", "r.r", "rrr"}, {{'r', 8, 4}}},
        RegionCase{"Snake", {"rrrr", "...r", "rrrr"}, {{'r', 9, 3}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Walls take half their thickness from each cell they border: a region in
// the middle of others has less free floor than its cells, and a wall
// between two cells of one region would take floor it does not.
TEST(LevelRegions, FreeFloorAndWallLengthFollowTheBoundary) {
    const LevelData level = Picture({"bbb", "brb", "bbb"});
    const std::vector<LevelRegion> regions = LevelRegions::Find(level);
    const LevelRegion& one = regions[1];
    EXPECT_NEAR(one.freeArea, 0.21f * 0.21f, 1e-5f);
    EXPECT_NEAR(one.wallLength, 4 * 0.25f, 1e-5f);
    // The ring: 12 outer sides and 4 inner ones, all walled.
    EXPECT_NEAR(regions[0].wallLength, 16 * 0.25f, 1e-5f);
}

TEST(LevelRegions, MoreRoomGivesMoreBalls) {
    const std::vector<std::vector<std::string>> growing = {
        {"r"}, {"rr"}, {"rr", "rr"}, {"rrr", "rrr"}};
    int previous = 0;
    for (const auto& picture : growing) {
        const std::vector<LevelRegion> regions = LevelRegions::Find(Picture(picture));
        ASSERT_EQ(regions.size(), 1u);
        EXPECT_GT(regions[0].capacity, previous) << picture.size() << " rows";
        previous = regions[0].capacity;
    }
}

TEST(LevelRegions, ACellTooNarrowForABallHoldsNone) {
    LevelData level = Picture({"r"});
    level.cellSize = 0.12f;
    EXPECT_EQ(LevelRegions::Find(level)[0].capacity, 0);
    level.cellSize = 0.15f;
    EXPECT_GT(LevelRegions::Find(level)[0].capacity, 0);
}

TEST(LevelRegions, TheRegionMapNamesEachCellsRegion) {
    const LevelData level = Picture({"rb", ".r"});
    const std::vector<LevelRegion> regions = LevelRegions::Find(level);
    EXPECT_EQ(LevelRegions::RegionMap(level, regions), (std::vector<int>{0, 1, -1, 2}));
}

}  // namespace
