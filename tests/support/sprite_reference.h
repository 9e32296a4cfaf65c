#pragma once

#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/texture2d.h"

// A picture the game draws in code, held against how it looked when each
// pixel was sampled sixteen times: tests/data/sprites/<name>.png (top row
// first). The edges may shift by a fraction of a pixel; the shape, its area
// and its grey shading may not.
struct SpriteDifference {
    bool loaded = false;
    bool sameSize = false;
    int largestAlpha = 0;     // the most one pixel's coverage moved (0..255)
    int movedPixels = 0;      // pixels whose coverage moved by more than a fifth
    double areaChange = 0.0;  // the change of the summed coverage, a fraction of the old
    int largestGrey = 0;      // the most a pixel's grey moved, weighted by its coverage
    double meanGrey = 0.0;    // how far the grey of the opaque pixels moved on average
};

inline SpriteDifference CompareWithReference(const engine::Texture2D& drawn,
                                             const std::string& name) {
    SpriteDifference difference;
    const std::filesystem::path path =
        std::filesystem::path(MARBLECAST_SOURCE_DIR) / "tests/data/sprites" / (name + ".png");
    int width = 0;
    int height = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> reference(
        stbi_load(path.string().c_str(), &width, &height, nullptr, 4), stbi_image_free);
    difference.loaded = reference != nullptr;
    difference.sameSize = width == drawn.width() && height == drawn.height();
    if (!difference.loaded || !difference.sameSize) return difference;
    double oldArea = 0.0;
    double newArea = 0.0;
    double opaqueGrey = 0.0;
    int opaque = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const unsigned char* old =
                reference.get() + (std::size_t(height - 1 - y) * width + x) * 4;
            const engine::Color32 now = drawn.GetPixel(x, y);
            const int alpha = std::abs(int(now.a) - int(old[3]));
            difference.largestAlpha = std::max(difference.largestAlpha, alpha);
            difference.movedPixels += alpha > 51 ? 1 : 0;
            oldArea += old[3];
            newArea += now.a;
            const int covered = std::min<int>(now.a, old[3]);
            difference.largestGrey = std::max(difference.largestGrey,
                                              std::abs(int(now.r) - int(old[0])) * covered / 255);
            if (covered == 255) {
                opaqueGrey += std::abs(int(now.r) - int(old[0]));
                ++opaque;
            }
        }
    }
    difference.meanGrey = opaque > 0 ? opaqueGrey / opaque : 0.0;
    difference.areaChange = oldArea > 0.0 ? std::abs(newArea - oldArea) / oldArea : 1.0;
    return difference;
}

// Edges smoothed over one pixel instead of sixteen samples: a pixel's
// coverage may move by up to about a third where corners and cusps are, a
// few pixels by more than a fifth, and grey detail by an eighth at its
// edges and by under a level on average. The area may move by under two per
// cent: samples a quarter pixel apart made the phone 1.6 % larger than its
// outline's area, where the smoothed edge is within 0.1 %.
inline void ExpectLikeReference(const engine::Texture2D& drawn, const std::string& name) {
    SCOPED_TRACE(name);
    const SpriteDifference difference = CompareWithReference(drawn, name);
    ASSERT_TRUE(difference.loaded);
    ASSERT_TRUE(difference.sameSize);
    EXPECT_LE(difference.largestAlpha, 96);
    EXPECT_LE(difference.movedPixels, 12);
    EXPECT_LT(difference.areaChange, 0.02);
    EXPECT_LE(difference.largestGrey, 32);
    EXPECT_LT(difference.meanGrey, 1.0);
}
