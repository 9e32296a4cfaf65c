#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/ui/font.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_fixture.h"
#include "tests/support/test_folder.h"

using namespace engine;

namespace {

class TextTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        font_ = Font::Default();
        if (font_ == nullptr) GTEST_SKIP() << "no TrueType font on this machine";
        canvas_ = MakeCanvas();
    }

    Text* MakeText(const std::string& content, Vector2 size,
                   TextAnchor alignment = TextAnchor::UpperLeft) {
        RectTransform* rect = MakeRect("text", canvas_->transform(),
                                       {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size});
        Text* text = rect->gameObject()->AddComponent<Text>();
        text->text = content;
        text->fontSize = 40;
        text->alignment = alignment;
        return text;
    }

    std::shared_ptr<Font> font_;
    Canvas* canvas_ = nullptr;
};

TEST_F(TextTest, MeasuresWidthByContentAndHeightByLines) {
    Text* text = MakeText("ii", {1000, 1000});
    const float narrow = text->preferredWidth();
    text->text = "WWWW";
    const float wide = text->preferredWidth();
    EXPECT_GT(narrow, 0.0f);
    EXPECT_GT(wide, 3.0f * narrow);

    text->text = "abc";
    const float single = text->preferredWidth();
    text->text = "abcabc";
    EXPECT_NEAR(text->preferredWidth(), 2.0f * single, 2.0f);

    text->text = "abc";
    const float oneLine = text->preferredHeight();
    EXPECT_NEAR(oneLine, font_->LineHeight(40), 1e-3f);
    text->text = "abc\nabcabc\nab";
    EXPECT_NEAR(text->preferredHeight(), 3.0f * oneLine, 1e-3f);
    // The widest line decides the width.
    EXPECT_NEAR(text->preferredWidth(), 2.0f * single, 2.0f);
    text->fontSize = 80;
    EXPECT_NEAR(text->preferredHeight(), 6.0f * oneLine, 1e-2f);
}

TEST_F(TextTest, WrapsWordsToTheRectangleWidth) {
    Text* text = MakeText("the quick brown fox jumps over the lazy dog", {300, 1000});
    const std::vector<Text::Line> lines = text->LayoutLines(40);
    ASSERT_GT(lines.size(), 1u);
    std::string joined;
    for (const Text::Line& line : lines) {
        EXPECT_LE(line.width, 300.01f) << line.text;
        EXPECT_NE(line.text.front(), ' ');
        joined += (joined.empty() ? "" : " ") + line.text;
    }
    EXPECT_EQ(joined, text->text);
    EXPECT_NEAR(text->preferredHeight(), font_->LineHeight(40) * static_cast<float>(lines.size()),
                1e-3f);

    // A word longer than the box is split between characters.
    text->text = "unbreakablewordthatgoesonandon";
    for (const Text::Line& line : text->LayoutLines(40)) EXPECT_LE(line.width, 300.01f);

    text->horizontalOverflow = Text::HorizontalWrapMode::Overflow;
    text->text = "the quick brown fox jumps over the lazy dog";
    EXPECT_EQ(text->LayoutLines(40).size(), 1u);
}

TEST_F(TextTest, AlignmentPlacesLinesInsideTheRectangle) {
    struct AlignCase {
        TextAnchor anchor;
        float across;  // 0 left, 0.5 centre, 1 right
        float down;    // 1 top, 0.5 middle, 0 bottom
    };
    const std::vector<AlignCase> cases = {
        {TextAnchor::UpperLeft, 0, 1},          {TextAnchor::UpperCenter, 0.5f, 1},
        {TextAnchor::UpperRight, 1, 1},         {TextAnchor::MiddleLeft, 0, 0.5f},
        {TextAnchor::MiddleCenter, 0.5f, 0.5f}, {TextAnchor::LowerRight, 1, 0},
    };
    Text* text = MakeText("Score\n12", {400, 300});
    const float lineHeight = font_->LineHeight(40);
    const float ascent = font_->Ascent(40);
    for (const AlignCase& c : cases) {
        text->alignment = c.anchor;
        const std::vector<Text::Line> lines = text->LayoutLines(40);
        const std::vector<Vector2> origins = text->LineOrigins(lines, 40);
        ASSERT_EQ(origins.size(), 2u);
        const float blockTop = -150.0f + (300.0f - 2.0f * lineHeight) * c.down + 2.0f * lineHeight;
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_NEAR(origins[i].x, -200.0f + (400.0f - lines[i].width) * c.across, 1e-3f)
                << static_cast<int>(c.anchor);
            EXPECT_NEAR(origins[i].y, blockTop - ascent - static_cast<float>(i) * lineHeight, 1e-3f)
                << static_cast<int>(c.anchor);
        }
    }
}

TEST_F(TextTest, DrawsOneQuadPerVisibleGlyphFromTheAtlas) {
    Text* text = MakeText("ab c", {600, 200});
    VertexHelper vh;
    text->PopulateMesh(vh);
    EXPECT_EQ(vh.currentIndexCount(), 3 * 6);
    ASSERT_FALSE(vh.runs().empty());
    const Texture2D* atlas = vh.runs()[0].texture;
    ASSERT_NE(atlas, nullptr);
    // The atlas holds the glyph's coverage where its quad samples.
    const Vector2 uvMin = vh.vertices()[0].uv;
    const Vector2 uvMax = vh.vertices()[2].uv;
    int covered = 0;
    for (int y = static_cast<int>(uvMin.y * atlas->height()); y < uvMax.y * atlas->height(); ++y) {
        for (int x = static_cast<int>(uvMin.x * atlas->width()); x < uvMax.x * atlas->width();
             ++x) {
            covered += atlas->GetPixel(x, y).a > 128 ? 1 : 0;
        }
    }
    EXPECT_GT(covered, 10);

    text->outline = true;
    vh.Clear();
    text->PopulateMesh(vh);
    EXPECT_EQ(vh.currentIndexCount(), 5 * 3 * 6);
    EXPECT_EQ(vh.vertices()[0].color, Color32(text->outlineColor));
}

TEST_F(TextTest, BestFitPicksTheLargestSizeThatFits) {
    Text* text = MakeText("a long line of words that needs room", {300, 120});
    text->resizeTextForBestFit = true;
    text->resizeTextMinSize = 10;
    text->resizeTextMaxSize = 80;
    const int size = text->resolvedFontSize();
    EXPECT_GT(size, 10);
    EXPECT_LT(size, 80);
    const float height = [&](int s) {
        return font_->LineHeight(static_cast<float>(s)) *
               static_cast<float>(text->LayoutLines(static_cast<float>(s)).size());
    }(size);
    EXPECT_LE(height, 120.01f);
    EXPECT_GT(font_->LineHeight(static_cast<float>(size + 1)) *
                  static_cast<float>(text->LayoutLines(static_cast<float>(size + 1)).size()),
              120.0f);
}

TEST_F(TextTest, TruncateDropsLinesThatDoNotFit) {
    Text* text = MakeText("one\ntwo\nthree", {400, font_->LineHeight(40) * 2.0f + 1.0f});
    EXPECT_EQ(text->LayoutLines(40).size(), 3u);
    text->verticalOverflow = Text::VerticalWrapMode::Truncate;
    EXPECT_EQ(text->LayoutLines(40).size(), 2u);
}

TEST(FontFiles, DamagedOrMissingFilesGiveNoFont) {
    // A folder of this process's own: another run of the suite may be here too.
    const std::filesystem::path folder = FreshTestFolder("fonts");
    const std::filesystem::path damaged = folder / "marblecast-not-a-font.ttf";
    {
        std::ofstream out(damaged, std::ios::binary);
        out << "this is not a font at all, just some bytes";
    }
    EXPECT_EQ(Font::Load(damaged.string()), nullptr);
    EXPECT_EQ(Font::Load((folder / "marblecast-missing.ttf").string()), nullptr);
    std::filesystem::remove_all(folder);
}

TEST(FontFiles, DecodesUtf8AndReplacesBrokenBytes) {
    EXPECT_EQ(Font::DecodeUtf8("A\xC3\xA9\xE2\x98\x85"),
              (std::vector<std::uint32_t>{'A', 0xE9, 0x2605}));
    EXPECT_EQ(Font::DecodeUtf8("\xC3"), (std::vector<std::uint32_t>{0xFFFD}));
    EXPECT_EQ(Font::DecodeUtf8("\xFFok"), (std::vector<std::uint32_t>{0xFFFD, 'o', 'k'}));
}

}  // namespace
