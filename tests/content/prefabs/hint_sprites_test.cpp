#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "content/prefabs/hint_sprites.h"
#include "engine/math/vector2.h"
#include "engine/render/sprite.h"
#include "engine/render/texture2d.h"

using namespace engine;

namespace {

// The coverage of the picture at a point given as the drawing gives it
// (0..1, y up).
int AlphaAt(const Texture2D& picture, Vector2 p) {
    const int x = std::clamp(static_cast<int>(p.x * picture.width()), 0, picture.width() - 1);
    const int y = std::clamp(static_cast<int>(p.y * picture.height()), 0, picture.height() - 1);
    return picture.GetPixel(x, y).a;
}

TEST(HintSprites, TheHandsFingertipIsItsTopmostInk) {
    const Texture2D& hand = *HintSprites::Hand(256)->texture;
    const Vector2 tip = HintSprites::kFingertip;
    EXPECT_GT(AlphaAt(hand, tip - Vector2(0.0f, 0.03f)), 200) << "the finger under its tip";
    // Nothing rises above the tip: a hint puts the tip on the spot it
    // means, so ink above it would point past that spot.
    const int above = static_cast<int>((tip.y + 0.03f) * hand.height());
    int inkAbove = 0;
    for (int y = above; y < hand.height(); ++y) {
        for (int x = 0; x < hand.width(); ++x) inkAbove += hand.GetPixel(x, y).a > 30 ? 1 : 0;
    }
    EXPECT_EQ(inkAbove, 0);
}

TEST(HintSprites, EachPictureIsOutlinedAndDrawnOnce) {
    const struct {
        const char* name;
        std::function<std::shared_ptr<Sprite>()> draw;
        bool outlined;
    } pictures[] = {
        {"hand", [] { return HintSprites::Hand(256); }, true},
        {"iron", [] { return HintSprites::Iron(256); }, true},
        {"blower", [] { return HintSprites::Blower(256); }, true},
        {"question mark", [] { return HintSprites::Question(128); }, false},
    };
    for (const auto& picture : pictures) {
        SCOPED_TRACE(picture.name);
        const std::shared_ptr<Sprite> sprite = picture.draw();
        ASSERT_TRUE(sprite && sprite->texture);
        EXPECT_EQ(picture.draw(), sprite);
        int opaque = 0;
        int dark = 0;
        for (const Color32& pixel : sprite->texture->pixels()) {
            if (pixel.a < 250) continue;
            ++opaque;
            dark += pixel.r < 100 ? 1 : 0;
        }
        const int all = static_cast<int>(sprite->texture->pixels().size());
        // A picture that fills a fair part of its square, white where it is
        // not outlined, so an image's tint colours it.
        EXPECT_GT(opaque, all / 10);
        EXPECT_LT(dark, opaque / 2);
        EXPECT_EQ(dark > opaque / 50, picture.outlined);
    }
}

}  // namespace
