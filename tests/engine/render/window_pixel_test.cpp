#include <gtest/gtest.h>

#include <string>

#include "engine/render/window.h"

using namespace engine;

namespace {

// The mouse comes in window points from the top-left; the game reads
// drawable pixels from the bottom-left. On a high-DPI display the drawable
// has two (or one and a half) pixels per point, and a click must land on the
// same spot of the picture either way.
TEST(WindowPixel, APointLandsOnTheSameSpotOfTheDrawableAtAnyPixelDensity) {
    struct Case {
        std::string name;
        int x, y;
        int windowWidth, windowHeight;
        int drawableWidth, drawableHeight;
        float pixelX, pixelY;
    };
    const Case cases[] = {
        {"one pixel per point, top-left", 0, 0, 540, 960, 540, 960, 0.0f, 960.0f},
        {"one pixel per point, bottom-right", 540, 960, 540, 960, 540, 960, 540.0f, 0.0f},
        {"two pixels per point, the middle", 270, 480, 540, 960, 1080, 1920, 540.0f, 960.0f},
        {"two pixels per point, near the top", 100, 10, 540, 960, 1080, 1920, 200.0f, 1900.0f},
        {"one and a half, landscape", 640, 360, 1280, 720, 1920, 1080, 960.0f, 540.0f},
        {"a window of no size yet stays finite", 5, 5, 0, 0, 0, 0, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Window::Pixel pixel = Window::PointToPixel(c.x, c.y, c.windowWidth, c.windowHeight,
                                                         c.drawableWidth, c.drawableHeight);
        EXPECT_FLOAT_EQ(pixel.x, c.pixelX);
        EXPECT_FLOAT_EQ(pixel.y, c.pixelY);
    }
}

}  // namespace
