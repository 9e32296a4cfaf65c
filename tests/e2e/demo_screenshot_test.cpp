#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "content/demo/demo_runner.h"
#include "engine/render/window.h"
#include "tests/support/gl_context_required.h"
#include "tests/support/png_picture.h"

using namespace engine;

namespace {

// A ball's colour: strong, with one channel well down, unlike the pale
// blue of the mould it lies on.
bool BallColoured(Rgb c) {
    const int high = std::max({c.r, c.g, c.b});
    const int low = std::min({c.r, c.g, c.b});
    return high - low > 90 && low < 130;
}
bool Dark(Rgb c) { return c.r + c.g + c.b < 330; }
bool Green(Rgb c) { return c.g > c.r + 60 && c.g > c.b + 40; }
bool Bluish(Rgb c) { return c.b > c.r + 30 && c.b > 150; }

// The showcase frame as a player sees it: the balls on the lit mould, the
// title text and the radially filled timer of the panel.
TEST(DemoScreenshot, ShowsBallsMouldTextAndRadialFill) {
    if (!Window::OpenOffscreen(64, 64)) END_TEST_WITHOUT_GL_CONTEXT("no offscreen window");
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("demo-" + std::to_string(::getpid()) + ".png");
    DemoOptions options;
    options.screenshotPath = file.string();
    ASSERT_EQ(RunDemo(options), 0);
    Picture picture(file.string());
    std::filesystem::remove(file);
    ASSERT_TRUE(picture.loaded());
    ASSERT_EQ(picture.width(), 540);
    ASSERT_EQ(picture.height(), 960);

    // The pile in the middle is made of brightly coloured balls.
    EXPECT_GT(picture.Count(200, 420, 340, 560, BallColoured), 140 * 140 * 3 / 4);
    // The mould's rim shows on both sides of the pile.
    EXPECT_GT(picture.Count(25, 600, 90, 660, Bluish), 1000);
    EXPECT_GT(picture.Count(450, 600, 515, 660, Bluish), 1000);
    // The title's letters are dark strokes on the light panel.
    const int ink = picture.Count(70, 40, 310, 95, Dark);
    EXPECT_GT(ink, 800);
    EXPECT_LT(ink, 240 * 55 / 2);
    // The timer ring is filled clockwise from the top: its right half is
    // green, the upper-left quarter is not.
    EXPECT_GT(picture.Count(445, 60, 480, 130, Green), 35 * 70 / 2);
    EXPECT_EQ(picture.Count(398, 55, 425, 80, Green), 0);
}

}  // namespace
