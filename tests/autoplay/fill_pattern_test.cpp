#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "app/autoplay/fill_pattern.h"
#include "app/autoplay/screen_reader.h"
#include "engine/math/vector2.h"

using namespace engine;

namespace {

// A U-shaped region as level 19 has one: a bar along the top, a column down
// its right, and a foot out to the left at the bottom, where the straight way
// from the column to the bar or to the foot crosses the neighbour inside the
// U. Apart from it, a separate island of the same colour.
SeenArea URegion() {
    SeenArea area;
    area.patches = {{Vector2(-0.5f, 1.25f), Vector2(0.0f, 1.5f)},
                    {Vector2(-0.25f, 0.75f), Vector2(0.0f, 1.25f)},
                    {Vector2(-0.5f, 0.75f), Vector2(-0.25f, 1.0f)}};
    return area;
}

TEST(FillPatternTest, TheCupIsCarriedRoundABendOfTheRegionRatherThanOverItsWall) {
    struct Case {
        const char* name;
        Vector2 from;
        Vector2 to;
        std::size_t cornersAdded;
    };
    const Case cases[] = {
        {"straight along the bar", Vector2(-0.45f, 1.4f), Vector2(-0.05f, 1.4f), 0},
        {"column up to the bar's far end", Vector2(-0.1f, 0.9f), Vector2(-0.4f, 1.4f), 1},
        {"bar's far end down the column", Vector2(-0.4f, 1.4f), Vector2(-0.1f, 0.85f), 1},
        {"foot to the bar: no single bend keeps inside", Vector2(-0.4f, 0.85f),
         Vector2(-0.4f, 1.4f), 0},
        {"off to an island", Vector2(-0.1f, 1.1f), Vector2(0.6f, 1.1f), 0},
    };
    const SeenArea area = URegion();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Vector2> kept = FillPattern::KeptInside(area, c.from, {c.to});
        ASSERT_EQ(kept.size(), 1 + c.cornersAdded);
        EXPECT_EQ(kept.back(), c.to) << "the pass still ends where it was going";
        if (c.cornersAdded == 0) continue;
        EXPECT_TRUE(FillPattern::Within(area, c.from, kept.front()));
        EXPECT_TRUE(FillPattern::Within(area, kept.front(), c.to));
        EXPECT_FALSE(FillPattern::Within(area, c.from, c.to)) << "the straight way leaves it";
    }
}

}  // namespace
