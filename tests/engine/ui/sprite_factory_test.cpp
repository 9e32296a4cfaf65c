#include <gtest/gtest.h>

#include <string>

#include "engine/ui/sprite_factory.h"

using namespace engine;

namespace {

struct Coverage {
    int opaque = 0;
    int partial = 0;
    int total = 0;
};

Coverage Measure(const Texture2D& texture) {
    Coverage coverage;
    for (const Color32& pixel : texture.pixels()) {
        ++coverage.total;
        if (pixel.a == 255) ++coverage.opaque;
        if (pixel.a > 0 && pixel.a < 255) ++coverage.partial;
    }
    return coverage;
}

TEST(SpriteFactory, ShapesAreFilledWhereExpectedWithSoftEdges) {
    const auto circle = SpriteFactory::Circle(64);
    const Texture2D& disc = *circle->texture;
    EXPECT_EQ(disc.GetPixel(32, 32).a, 255);
    EXPECT_EQ(disc.GetPixel(0, 0).a, 0);
    EXPECT_EQ(disc.GetPixel(63, 63).a, 0);
    const Coverage discCoverage = Measure(disc);
    EXPECT_NEAR(
        static_cast<float>(discCoverage.opaque + discCoverage.partial / 2) / discCoverage.total,
        Mathf::PI / 4.0f, 0.03f);
    EXPECT_GT(discCoverage.partial, 50);

    const Texture2D& ring = *SpriteFactory::Ring(64, 0.25f)->texture;
    EXPECT_EQ(ring.GetPixel(32, 32).a, 0);
    EXPECT_EQ(ring.GetPixel(32, 60).a, 255);

    const Texture2D& star = *SpriteFactory::Star(64)->texture;
    EXPECT_EQ(star.GetPixel(32, 30).a, 255);
    EXPECT_EQ(star.GetPixel(2, 2).a, 0);
    EXPECT_GT(star.GetPixel(32, 60).a, 0);  // the upper point
}

TEST(SpriteFactory, RoundedRectIsNineSlicedAroundItsCorners) {
    const auto sprite = SpriteFactory::RoundedRect(16);
    ASSERT_EQ(sprite->texture->width(), 34);
    EXPECT_EQ(sprite->border.x, 16.0f);
    EXPECT_EQ(sprite->border.w, 16.0f);
    EXPECT_EQ(sprite->texture->GetPixel(17, 17).a, 255);
    EXPECT_EQ(sprite->texture->GetPixel(0, 0).a, 0);
    EXPECT_EQ(sprite->texture->GetPixel(0, 17).a, 255);
    EXPECT_EQ(SpriteFactory::RoundedRect(16), sprite);
    EXPECT_NE(SpriteFactory::RoundedRect(8), sprite);

    const auto frame = SpriteFactory::RoundedRectFrame(16, 4);
    EXPECT_EQ(frame->texture->GetPixel(17, 17).a, 0);
    EXPECT_EQ(frame->texture->GetPixel(1, 17).a, 255);
}

TEST(SpriteFactory, EveryIconIsADistinctPartlyFilledPicture) {
    const SpriteFactory::Icon icons[] = {
        SpriteFactory::Icon::Play,        SpriteFactory::Icon::Pause,
        SpriteFactory::Icon::Gear,        SpriteFactory::Icon::Cross,
        SpriteFactory::Icon::Check,       SpriteFactory::Icon::Arrow,
        SpriteFactory::Icon::Lock,        SpriteFactory::Icon::Coin,
        SpriteFactory::Icon::Heart,       SpriteFactory::Icon::MusicNote,
        SpriteFactory::Icon::Speaker,     SpriteFactory::Icon::PhoneVibrate,
        SpriteFactory::Icon::Replay,      SpriteFactory::Icon::SkipBack,
        SpriteFactory::Icon::SkipForward, SpriteFactory::Icon::Brush,
        SpriteFactory::Icon::Power,
    };
    std::vector<std::vector<Color32>> seen;
    for (SpriteFactory::Icon icon : icons) {
        const auto sprite = SpriteFactory::GetIcon(icon, 64);
        const Coverage coverage = Measure(*sprite->texture);
        const std::string label = "icon " + std::to_string(static_cast<int>(icon));
        EXPECT_GT(coverage.opaque, coverage.total / 20) << label;
        EXPECT_LT(coverage.opaque, coverage.total * 4 / 5) << label;
        EXPECT_GT(coverage.partial, 20) << label;
        for (const auto& other : seen) EXPECT_NE(other, sprite->texture->pixels()) << label;
        seen.push_back(sprite->texture->pixels());
    }
}

}  // namespace
