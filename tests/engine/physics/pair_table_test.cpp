#include "engine/physics/pair_table.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

using namespace engine;

namespace {

// Random inserts and erases against std::map, with keys crowded into few
// home slots so that runs wrap around the table and erasing has to shift.
TEST(PairTable, AgreesWithAnOrderedMapThroughGrowthAndErasure) {
    PairTable<int> table;
    std::map<std::uint64_t, int> expected;
    std::mt19937 random(3);
    for (int round = 0; round < 20000; ++round) {
        const std::uint64_t key = 1 + random() % 300;
        if (random() % 3 == 0) {
            EXPECT_EQ(table.Erase(key), expected.erase(key) == 1);
        } else {
            bool inserted = false;
            table.Emplace(key, inserted) = round;
            EXPECT_EQ(inserted, expected.count(key) == 0);
            expected[key] = round;
        }
    }
    ASSERT_EQ(table.size(), expected.size());
    for (const auto& [key, value] : expected) {
        const int* found = table.Find(key);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(*found, value);
    }
    int visited = 0;
    table.ForEach([&](std::uint64_t key, int value) {
        EXPECT_EQ(expected.at(key), value);
        ++visited;
    });
    EXPECT_EQ(visited, static_cast<int>(expected.size()));
    EXPECT_EQ(table.Find(100000), nullptr);
}

}  // namespace
