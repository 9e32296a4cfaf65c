/*
 * Pins the arithmetic of FillMeter. Table cases feed a meter area by area and read whole
 * percentages back, and a second test checks the plain ratio, including a capacity of zero.
 */
#include "game/level_flow/fill_meter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace game;

namespace {

struct AreaCounts {
    long capacity;
    long balls;
    long correct;
};

TEST(FillMeterTest, FillAndCorrectnessAreWholeSharesOfTheLevelsCapacity) {
    struct Case {
        std::string name;
        std::vector<AreaCounts> areas;
        long fill;
        long correctness;
        long freePlayCorrectness;
    };
    // Percentages are cut, not rounded: 2 of 3 gives 66 and 1 of 3 gives 33. Areas are summed
    // before the cap at 100, so 20 balls in a place for 10 plus an empty area of 10 still make
    // 100.
    const std::vector<Case> cases = {
        {"no areas", {}, 0, 0, 0},
        {"no capacity", {{0, 5, 5}}, 0, 0, 0},
        {"half filled, all right", {{10, 5, 5}}, 50, 50, 50},
        {"rounded down", {{3, 2, 1}}, 66, 33, 66},
        {"summed over areas", {{10, 10, 10}, {30, 10, 0}}, 50, 25, 50},
        {"balls beyond the capacity fill nothing more", {{10, 25, 25}}, 100, 100, 100},
        {"an overfull area makes up for an empty one", {{10, 20, 20}, {10, 0, 0}}, 100, 100, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Add accumulates, so each case needs a meter of its own.
        FillMeter meter;
        for (const AreaCounts& area : c.areas) meter.Add(area.capacity, area.balls, area.correct);
        EXPECT_EQ(meter.FillPercent(), c.fill);
        EXPECT_EQ(meter.CorrectnessPercent(false), c.correctness);
        EXPECT_EQ(meter.CorrectnessPercent(true), c.freePlayCorrectness)
            << "free play has no wrong colour";
    }
}

TEST(FillMeterTest, AShareOfNothingIsNothing) {
    EXPECT_FLOAT_EQ(FillMeter::Share(30, 120), 0.25f);
    EXPECT_FLOAT_EQ(FillMeter::Share(0, 120), 0.0f);
    EXPECT_FLOAT_EQ(FillMeter::Share(30, 0), 0.0f);
}

}  // namespace
