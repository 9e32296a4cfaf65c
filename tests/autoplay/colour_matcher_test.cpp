#include <gtest/gtest.h>

#include <string>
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

// The game's eleven ball colours, as the level files name them.
Color Hex(unsigned rgb) {
    const auto channel = [rgb](int shift) {
        return static_cast<float>((rgb >> shift) & 0xFFu) / 255.0f;
    };
    return Color(channel(16), channel(8), channel(0), 1.0f);
}
const std::vector<Color> kBallColours = {Hex(0xE8453C), Hex(0xF39A1E), Hex(0xF7D13B), Hex(0x3DB36B),
                                         Hex(0x1FB5B0), Hex(0x3A7BE0), Hex(0x8E5BD8), Hex(0xF06CA8),
                                         Hex(0x9A6A44), Hex(0xF4F1EA), Hex(0x3B3743)};
const Color& kBallYellow = kBallColours[2];
const Color& kBallOrange = kBallColours[1];
const Color& kBallPink = kBallColours[7];
const Color& kBallBrown = kBallColours[8];
const Color& kBallBlack = kBallColours[10];
// The mould floors of the themes, palest first.
const Color kCream{0.96f, 0.93f, 0.86f, 1.0f};
const Color kMint{0.86f, 0.95f, 0.90f, 1.0f};
const Color kLilac{0.92f, 0.88f, 0.97f, 1.0f};
const Color kAqua{0.85f, 0.93f, 0.98f, 1.0f};

// A mould floor tinted a little towards the region's colour.
Color Tinted(Color floor, Color colour, float share) { return Color::Lerp(floor, colour, share); }

// Every ball colour, each in `repeats` regions taken in a scattered order,
// tinted on `floor`; the wheel in the palette's order.
std::vector<Color> EveryColourTinted(Color floor, int repeats, std::vector<int>& colourOf) {
    std::vector<Color> tints;
    for (int region = 0; region < 11 * repeats; ++region) {
        const int colour = region * 7 % 11;
        colourOf.push_back(colour);
        tints.push_back(Tinted(floor, kBallColours[static_cast<std::size_t>(colour)],
                               colour % 3 == 0 ? 0.12f : 0.16f));
    }
    return tints;
}

TEST(ColourMatcherTest, EachRegionFindsTheWheelColourItIsTintedWith) {
    const Color cream = kCream;
    const Color mint = kMint;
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
        // The heavy black region pulls the colours' common tone far from
        // the wheel's: starting from the wheel's tone, yellow, orange and
        // brown each take the next one's colour and yellow the blank.
        {"a blank slot and a heavy dark region on aqua",
         {Tinted(kAqua, kBallPink, 0.14f), Tinted(kAqua, kBallOrange, 0.14f),
          Tinted(kAqua, kBallBlack, 0.14f), Tinted(kAqua, kBallBlack, 0.14f),
          Tinted(kAqua, kBallYellow, 0.14f), Tinted(kAqua, kBallBrown, 0.14f),
          Tinted(kAqua, kBallBlack, 0.14f), Tinted(kAqua, kBallBlack, 0.14f),
          Tinted(kAqua, kBallOrange, 0.14f)},
         {kBallYellow, kBallBrown, kBallBlack, kBallOrange, kBallPink, kBlank},
         {4, 3, 2, 2, 0, 1, 2, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ColourMatcher::Match(c.tints, c.wheel), c.expected);
    }
}

// Eleven colours are too many to try every way of giving them out
// (11! ways, and 8^11 when the wheel shows eight of them).
TEST(ColourMatcherTest, ElevenColoursFindTheirOwnOnAnyFloor) {
    const Color floors[] = {kBlank, kCream, kMint, kLilac, kAqua};
    for (const Color& floor : floors) {
        for (int repeats : {1, 2}) {
            SCOPED_TRACE(testing::Message() << "floor " << floor.r << " " << floor.g << " "
                                            << floor.b << ", " << repeats << " regions a colour");
            std::vector<int> colourOf;
            const std::vector<Color> tints = EveryColourTinted(floor, repeats, colourOf);
            EXPECT_EQ(ColourMatcher::Match(tints, kBallColours), colourOf);
        }
    }
}

// The wheel has eight slots: a level of eleven colours shows the first
// eight, and the regions of those still find theirs.
TEST(ColourMatcherTest, RegionsOfTheColoursOnAnEightSlotWheelFindTheirOwn) {
    const std::vector<Color> wheel(kBallColours.begin(), kBallColours.begin() + 8);
    std::vector<int> colourOf;
    const std::vector<Color> tints = EveryColourTinted(kLilac, 1, colourOf);
    const std::vector<int> match = ColourMatcher::Match(tints, wheel);
    ASSERT_EQ(match.size(), tints.size());
    for (std::size_t region = 0; region < tints.size(); ++region) {
        SCOPED_TRACE("region " + std::to_string(region));
        if (colourOf[region] < 8) {
            EXPECT_EQ(match[region], colourOf[region]);
        } else {
            EXPECT_GE(match[region], 0);
            EXPECT_LT(match[region], 8);
        }
    }
}

TEST(ColourMatcherTest, NoColoursOnTheWheelMatchesNothing) {
    EXPECT_EQ(ColourMatcher::Match({kRed}, {}), std::vector<int>{-1});
}

}  // namespace
