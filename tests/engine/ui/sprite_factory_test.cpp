#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/ui/sprite_factory.h"
#include "tests/support/sprite_reference.h"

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

TEST(SpriteFactory, EveryPictureKeepsItsShapeAreaAndShading) {
    using Icon = SpriteFactory::Icon;
    const struct {
        const char* reference;
        std::function<std::shared_ptr<Sprite>()> make;
    } cases[] = {
        {"icon_play", [] { return SpriteFactory::GetIcon(Icon::Play); }},
        {"icon_pause", [] { return SpriteFactory::GetIcon(Icon::Pause); }},
        {"icon_gear", [] { return SpriteFactory::GetIcon(Icon::Gear); }},
        {"icon_cross", [] { return SpriteFactory::GetIcon(Icon::Cross); }},
        {"icon_check", [] { return SpriteFactory::GetIcon(Icon::Check); }},
        {"icon_arrow", [] { return SpriteFactory::GetIcon(Icon::Arrow); }},
        {"icon_lock", [] { return SpriteFactory::GetIcon(Icon::Lock); }},
        {"icon_coin", [] { return SpriteFactory::GetIcon(Icon::Coin); }},
        {"icon_heart", [] { return SpriteFactory::GetIcon(Icon::Heart); }},
        {"icon_music_note", [] { return SpriteFactory::GetIcon(Icon::MusicNote); }},
        {"icon_speaker", [] { return SpriteFactory::GetIcon(Icon::Speaker); }},
        {"icon_phone_vibrate", [] { return SpriteFactory::GetIcon(Icon::PhoneVibrate); }},
        {"icon_replay", [] { return SpriteFactory::GetIcon(Icon::Replay); }},
        {"icon_skip_back", [] { return SpriteFactory::GetIcon(Icon::SkipBack); }},
        {"icon_skip_forward", [] { return SpriteFactory::GetIcon(Icon::SkipForward); }},
        {"icon_brush", [] { return SpriteFactory::GetIcon(Icon::Brush); }},
        {"icon_power", [] { return SpriteFactory::GetIcon(Icon::Power); }},
        {"circle", [] { return SpriteFactory::Circle(128); }},
        {"ring", [] { return SpriteFactory::Ring(128, 0.16f); }},
        {"star", [] { return SpriteFactory::Star(128); }},
        {"star_four_points", [] { return SpriteFactory::Star(64, 4, 0.4f); }},
        {"rounded_rect", [] { return SpriteFactory::RoundedRect(32); }},
        {"rounded_rect_frame", [] { return SpriteFactory::RoundedRectFrame(28, 14); }},
    };
    for (const auto& picture : cases)
        ExpectLikeReference(*picture.make()->texture, picture.reference);
}

TEST(SpriteFactory, EachPictureIsDrawnOnceHoweverOftenItIsAskedFor) {
    // A size no other test asks for, so the first call here draws it.
    const std::size_t before = SpriteFactory::PicturesDrawn();
    const auto gear = SpriteFactory::GetIcon(SpriteFactory::Icon::Gear, 77);
    EXPECT_EQ(SpriteFactory::PicturesDrawn(), before + 1);
    EXPECT_EQ(SpriteFactory::GetIcon(SpriteFactory::Icon::Gear, 77), gear);
    EXPECT_EQ(SpriteFactory::PicturesDrawn(), before + 1);
    EXPECT_NE(SpriteFactory::GetIcon(SpriteFactory::Icon::Cross, 77), gear);
    EXPECT_EQ(SpriteFactory::PicturesDrawn(), before + 2);
}

TEST(SpriteFactory, AnEdgeIsSmoothedOverOnePixel) {
    // A box whose right edge falls a quarter of the way into pixel 2 of 8.
    const auto texture = SpriteFactory::Rasterize(8, [](Vector2 p, float) {
        return SpriteFactory::Ink{
            SpriteFactory::BoxDistance(p, {-1.0f, -1.0f}, {2.25f / 8.0f, 2.0f})};
    });
    EXPECT_EQ(texture->GetPixel(1, 4).a, 255);
    EXPECT_EQ(texture->GetPixel(2, 4).a, 64);
    EXPECT_EQ(texture->GetPixel(3, 4).a, 0);
}

}  // namespace
