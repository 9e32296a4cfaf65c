#include "game/level_flow/gallery_paint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/texture2d.h"
#include "services/paint/paint_file.h"
#include "services/paint/paintable_texture.h"
#include "tests/game/level_flow/level_flow_test_support.h"

using namespace engine;
using namespace game;

namespace level_flow_test {
namespace {

const Color32 kWhite{255, 255, 255, 255};
const Color32 kRed{200, 30, 40, 255};
const Color32 kBlue{20, 40, 220, 255};

struct ReduceCase {
    const char* name;
    int width;
    int height;
    // The source, bottom row first: a texel of `second` where `secondAt`
    // says so, else `first`.
    Color32 first;
    Color32 second;
    bool (*secondAt)(int x, int y);
    int smallWidth;
    int smallHeight;
    // The small picture's texels, bottom row first.
    std::vector<Color32> expected;
};

std::vector<Color32> Source(const ReduceCase& c) {
    std::vector<Color32> pixels;
    for (int y = 0; y < c.height; ++y) {
        for (int x = 0; x < c.width; ++x) pixels.push_back(c.secondAt(x, y) ? c.second : c.first);
    }
    return pixels;
}

TEST(GalleryPaintReduceTest, EachTexelIsTheMeanOfThePaintedTexelsOfItsBlock) {
    const Color32 redBlueMean{110, 35, 130, 255};
    const std::vector<ReduceCase> cases = {
        {"one colour",
         8,
         8,
         kRed,
         kRed,
         [](int, int) { return false; },
         2,
         2,
         {kRed, kRed, kRed, kRed}},
        // The left half of the picture red, the right blue: whole blocks.
        {"halves", 8, 4, kRed, kBlue, [](int x, int) { return x >= 4; }, 2, 1, {kRed, kBlue}},
        // A fine checker of two colours is their mean, rounded.
        {"checker",
         4,
         4,
         kRed,
         kBlue,
         [](int x, int y) { return (x + y) % 2 == 1; },
         1,
         1,
         {redBlueMean}},
        // Only the bottom left block holds blue: the rows run bottom first.
        {"bottom left",
         8,
         8,
         kRed,
         kBlue,
         [](int x, int y) { return x < 4 && y < 4; },
         2,
         2,
         {kBlue, kRed, kRed, kRed}},
        // Unpainted texels beside the paint leave it as it is; a block with
        // no paint stays unpainted.
        {"edge of an island",
         8,
         4,
         kWhite,
         kRed,
         [](int x, int) { return x == 3; },
         2,
         1,
         {kRed, kWhite}},
        // Sides that are not a multiple of the block round up; the partial
        // blocks average what they have.
        {"partial blocks",
         6,
         5,
         kRed,
         kBlue,
         [](int x, int y) { return x >= 4 || y >= 4; },
         2,
         2,
         {kRed, kBlue, kBlue, kBlue}},
    };
    for (const ReduceCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto small = GalleryPaint::Reduce(c.width, c.height, Source(c), kWhite);
        ASSERT_NE(small, nullptr);
        EXPECT_EQ(small->width(), c.smallWidth);
        EXPECT_EQ(small->height(), c.smallHeight);
        EXPECT_EQ(small->pixels(), c.expected);
    }
}

TEST(GalleryPaintReduceTest, PixelsThatDoNotFitTheSizeGiveNoPicture) {
    EXPECT_EQ(GalleryPaint::Reduce(4, 4, std::vector<Color32>(15, kRed), kWhite), nullptr);
    EXPECT_EQ(GalleryPaint::Reduce(0, 4, {}, kWhite), nullptr);
}

// Saved paint on disk, read by the wall as a level's scene would ask for it.
class GalleryPaintTest : public LevelFlowTest {
protected:
    void SetUp() override {
        LevelFlowTest::SetUp();
        area_ = GameObject::Create("Area_1")->AddComponent<PaintableTexture>();
        area_->width = 16;
        area_->height = 8;
    }

    std::vector<Color32> Paint(Color32 colour) const {
        return std::vector<Color32>(static_cast<std::size_t>(area_->width) * area_->height, colour);
    }

    bool WriteFile(const std::string& name, Color32 colour) const {
        return PaintFile::Write(PaintFile::PathFor(name), area_->width, area_->height,
                                Paint(colour));
    }

    PaintableTexture* area_ = nullptr;
};

TEST_F(GalleryPaintTest, ASavedFileIsReadOnceARunAndShownAQuarterItsSide) {
    ASSERT_TRUE(WriteFile("Level_1Area_1", kRed));
    const auto shown = GalleryPaint::For("Level_1Area_1", *area_);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->width(), 4);
    EXPECT_EQ(shown->height(), 2);
    EXPECT_EQ(shown->pixels(), std::vector<Color32>(8, kRed));
    EXPECT_EQ(GalleryPaint::texturesKept(), 1u);

    // The next level's wall asks again: the file is not read again.
    std::filesystem::remove(PaintFile::PathFor("Level_1Area_1"));
    EXPECT_EQ(GalleryPaint::For("Level_1Area_1", *area_), shown);
    EXPECT_EQ(GalleryPaint::texturesKept(), 1u);
    EXPECT_TRUE(errors_->errors().empty());
}

// Between walls only the packed picture stays: the next wall's texture is
// made anew from it, texel for texel the same, and the file is not read.
TEST_F(GalleryPaintTest, TheNextWallRemakesTheSamePictureFromWhatWasKept) {
    std::vector<Color32> paint = Paint(kRed);
    for (int y = 0; y < 4; ++y) {
        for (int x = 8; x < 12; ++x) paint[static_cast<std::size_t>(y) * area_->width + x] = kBlue;
    }
    ASSERT_TRUE(
        PaintFile::Write(PaintFile::PathFor("Level_4Area_1"), area_->width, area_->height, paint));
    std::shared_ptr<Texture2D> shown = GalleryPaint::For("Level_4Area_1", *area_);
    ASSERT_NE(shown, nullptr);
    const std::vector<Color32> firstWall = shown->pixels();
    ASSERT_EQ(firstWall.size(), 8u);
    EXPECT_EQ(std::count(firstWall.begin(), firstWall.end(), kBlue), 1);

    const std::weak_ptr<Texture2D> gone = shown;
    shown.reset();
    EXPECT_TRUE(gone.expired()) << "the wall's texture went with its scene";
    std::filesystem::remove(PaintFile::PathFor("Level_4Area_1"));
    const std::shared_ptr<Texture2D> again = GalleryPaint::For("Level_4Area_1", *area_);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->width(), 4);
    EXPECT_EQ(again->pixels(), firstWall);
    // Red, the blue block, red: three runs, not eight texels.
    EXPECT_LT(GalleryPaint::bytesKept(), firstWall.size() * sizeof(Color32));
    EXPECT_TRUE(errors_->errors().empty());
}

TEST_F(GalleryPaintTest, NoSavedPaintShowsNothingAndIsNotLookedForAgain) {
    EXPECT_EQ(GalleryPaint::For("Level_2Area_1", *area_), nullptr);
    ASSERT_TRUE(WriteFile("Level_2Area_1", kRed));
    EXPECT_EQ(GalleryPaint::For("Level_2Area_1", *area_), nullptr);
    EXPECT_EQ(GalleryPaint::texturesKept(), 0u);
}

TEST_F(GalleryPaintTest, PaintJustSavedIsShownWithoutReadingTheFileBack) {
    ASSERT_TRUE(area_->SetSaveName("Level_1Area_1"));
    ASSERT_TRUE(WriteFile("Level_1Area_1", kBlue));
    ASSERT_NE(GalleryPaint::For("Level_1Area_1", *area_), nullptr);

    // The level played again, red this time, and saved.
    ASSERT_TRUE(WriteFile("Level_1Area_1", kRed));
    ASSERT_TRUE(area_->Load());
    GalleryPaint::Saved(*area_, area_->Save());
    std::filesystem::remove(PaintFile::PathFor("Level_1Area_1"));
    const auto shown = GalleryPaint::For("Level_1Area_1", *area_);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->pixels(), std::vector<Color32>(8, kRed));
    EXPECT_EQ(GalleryPaint::texturesKept(), 1u);
}

// When the new paint could not be written the wall shows what the file
// still holds, as the next run would.
TEST_F(GalleryPaintTest, PaintThatFailedToSaveLeavesTheWallToTheFile) {
    ASSERT_TRUE(area_->SetSaveName("Level_1Area_1"));
    GalleryPaint::Saved(*area_, true);
    ASSERT_NE(GalleryPaint::For("Level_1Area_1", *area_), nullptr);
    ASSERT_TRUE(WriteFile("Level_1Area_1", kBlue));
    GalleryPaint::Saved(*area_, false);
    const auto shown = GalleryPaint::For("Level_1Area_1", *area_);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->pixels(), std::vector<Color32>(8, kBlue));
}

// A damaged file is kept aside by the read (one warning) and the wall has
// nothing to show for it.
TEST_F(GalleryPaintTest, ADamagedFileShowsNothing) {
    const std::filesystem::path file = PaintFile::PathFor("Level_3Area_1");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << "not a picture";
    EXPECT_EQ(GalleryPaint::For("Level_3Area_1", *area_), nullptr);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(errors_->errors().empty());
}

}  // namespace
}  // namespace level_flow_test
