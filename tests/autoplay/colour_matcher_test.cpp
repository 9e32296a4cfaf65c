#include <gtest/gtest.h>

#include <vector>

#include "app/autoplay/colour_matcher.h"
#include "engine/math/color.h"

using namespace engine;

namespace {

const Color kRed{0.91f, 0.27f, 0.24f, 1.0f};
const Color kYellow{0.97f, 0.82f, 0.23f, 1.0f};
const Color kBlue{0.23f, 0.48f, 0.88f, 1.0f};
const Color kGreen{0.24f, 0.70f, 0.42f, 1.0f};
const Color kOrange{0.95f, 0.60f, 0.12f, 1.0f};
const Color kBlank = Color::white();

// A mould floor tinted a little towards the region's colour.
Color Tinted(Color floor, Color colour, float share) { return Color::Lerp(floor, colour, share); }

TEST(ColourMatcherTest, EachRegionFindsTheWheelColourItIsTintedWith) {
    const Color cream{0.96f, 0.93f, 0.86f, 1.0f};
    const Color mint{0.86f, 0.95f, 0.90f, 1.0f};
    struct Case {
        const char* name;
        std::vector<Color> tints;
        std::vector<Color> wheel;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"regions in their own colours, blank slots on the wheel",
         {kRed, kYellow},
         {kRed, kYellow, kBlank},
         {0, 1}},
        // Nearest by distance would take yellow for the pink region.
        {"a faint tint on white",
         {Tinted(kBlank, kRed, 0.16f), Tinted(kBlank, kYellow, 0.16f)},
         {kRed, kYellow, kBlank},
         {0, 1}},
        {"a faint tint on a cream floor, colours repeated",
         {Tinted(cream, kBlue, 0.16f), Tinted(cream, kRed, 0.16f), Tinted(cream, kBlue, 0.16f),
          Tinted(cream, kGreen, 0.16f)},
         {kRed, kGreen, kBlue, kBlank},
         {2, 0, 2, 1}},
        {"a tinted mint floor",
         {Tinted(mint, kYellow, 0.16f), Tinted(mint, kBlue, 0.16f), Tinted(mint, kRed, 0.16f)},
         {kBlue, kRed, kYellow},
         {2, 0, 1}},
        // Two near colours, one large region and five small ones, on a
        // floor leaning green, with a blank slot nearer in chroma.
        {"yellow and orange on mint",
         {Tinted(mint, kYellow, 0.16f), Tinted(mint, kOrange, 0.16f), Tinted(mint, kOrange, 0.16f),
          Tinted(mint, kOrange, 0.16f), Tinted(mint, kOrange, 0.16f), Tinted(mint, kOrange, 0.16f)},
         {kYellow, kOrange, kBlank},
         {0, 1, 1, 1, 1, 1}},
        {"one region: its chroma", {Tinted(kBlank, kBlue, 0.16f)}, {kRed, kBlue, kBlank}, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ColourMatcher::Match(c.tints, c.wheel), c.expected);
    }
}

TEST(ColourMatcherTest, NoColoursOnTheWheelMatchesNothing) {
    EXPECT_EQ(ColourMatcher::Match({kRed}, {}), std::vector<int>{-1});
}

}  // namespace
