/*
 * Runs WindowPlacement::Fit over a table of remembered window rectangles and display layouts,
 * always with a default size of 540 by 960. Each row gives the size and place expected back: the
 * remembered ones while they still suit the displays, otherwise a centred place, the default size,
 * or both. Fit gets the displays as an argument, so no real screen or window is needed.
 */
#include "engine/render/window_placement.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

using namespace engine;

namespace {

// A laptop screen on the left, a full-HD one to its right, a little higher.
const std::vector<DesktopRect> kTwoDisplays = {{0, 0, 1366, 768}, {1366, -200, 1920, 1080}};

// An x and y given as {} in `expected` mean a centred window. The first entry of `displays` is the
// primary one, which the default size has to fit.
struct Case {
    std::string name;
    std::optional<DesktopRect> remembered;
    std::vector<DesktopRect> displays;
    WindowPlacement::Result expected;
};

TEST(WindowPlacement, KeepsWhatStillMakesSenseAndFallsBackToTheDefaultOtherwise) {
    // The default shrinks by one factor for both sides. On the 768 high display that is 768 / 960
    // = 0.8, so 540 becomes 432; on the 600 high one it is 0.625, and 337.5 is cut to 337. The
    // sliver row starts at 3270 while the right display ends at 1366 + 1920 = 3286, leaving 16
    // pixels visible. In the INT_MAX row, adding the width to x no longer fits in an int.
    const std::vector<Case> cases = {
        {"first start: the default size, shrunk in its shape to fit the primary display, centred",
         std::nullopt,
         kTwoDisplays,
         {432, 768, {}, {}}},
        {"kept on the first display",
         DesktopRect{100, 50, 600, 700},
         kTwoDisplays,
         {600, 700, 100, 50}},
        {"kept on the second display, above the first one's top",
         DesktopRect{2000, -150, 800, 900},
         kTwoDisplays,
         {800, 900, 2000, -150}},
        {"a place on a display unplugged since: centred, same size",
         DesktopRect{4000, 100, 600, 700},
         kTwoDisplays,
         {600, 700, {}, {}}},
        {"a title bar above every display: centred",
         DesktopRect{100, -500, 600, 700},
         kTwoDisplays,
         {600, 700, {}, {}}},
        {"only a sliver on screen at the right edge: centred",
         DesktopRect{3270, 100, 600, 700},
         kTwoDisplays,
         {600, 700, {}, {}}},
        {"a size too small to read: the default",
         DesktopRect{100, 50, 40, 30},
         kTwoDisplays,
         {432, 768, {}, {}}},
        {"a size larger than every display: the default",
         DesktopRect{0, 0, 5000, 4000},
         kTwoDisplays,
         {432, 768, {}, {}}},
        {"a negative size: the default",
         DesktopRect{10, 10, -600, 700},
         kTwoDisplays,
         {432, 768, {}, {}}},
        {"numbers at the ends of int do not wrap onto a display",
         DesktopRect{INT_MAX, INT_MAX, 600, 700},
         kTwoDisplays,
         {600, 700, {}, {}}},
        {"the default shrinks in its shape to a small primary display",
         std::nullopt,
         {{0, 0, 1024, 600}},
         {337, 600, {}, {}}},
        {"the default as it is on a display that holds it",
         std::nullopt,
         {{0, 0, 1920, 1080}},
         {540, 960, {}, {}}},
        {"no display known: the remembered place as it is",
         DesktopRect{-50, 9000, 600, 700},
         {},
         {600, 700, -50, 9000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WindowPlacement::Result placed =
            WindowPlacement::Fit(c.remembered, 540, 960, c.displays);
        EXPECT_EQ(placed.width, c.expected.width);
        EXPECT_EQ(placed.height, c.expected.height);
        // Place and size are checked apart because a bad place alone must not cost the user the
        // remembered size.
        EXPECT_EQ(placed.x, c.expected.x);
        EXPECT_EQ(placed.y, c.expected.y);
    }
}

}  // namespace
