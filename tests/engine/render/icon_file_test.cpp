/*
 * Writes picture files of several kinds into a scratch folder and checks what IconFile::Read makes
 * of them: the pixels for a good file, and no picture plus a stated reason for a bad one.
 * PngWriter supplies the valid files, which are then read back or damaged on purpose. The last
 * test goes one level up and sets the icon on the shared window, where a refusal must also show in
 * the log.
 */
#include "engine/render/icon_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/png_writer.h"
#include "engine/render/window.h"
#include "tests/engine/render/render_test_support.h"
#include "tests/support/png_bomb.h"
#include "tests/support/test_folder.h"

namespace {

namespace fs = std::filesystem;

// Each case writes its file into a fresh folder.
class IconFileTest : public ::testing::Test {
public:
    void SetUp() override { folder_ = FreshTestFolder("icon-file"); }
    void TearDown() override { fs::remove_all(folder_); }

    void WriteBytes(const fs::path& file, const std::string& bytes) {
        // The stream is a temporary that closes at the end of the statement, so the bytes are in
        // the file before anyone reads it. Binary mode keeps line endings as they are.
        std::ofstream(file, std::ios::binary) << bytes;
    }
    // A 3x2 picture: bottom row red, green, blue; top row white, clear, black.
    void WriteSmallPicture(const fs::path& file) {
        const std::vector<Color32> bottomFirst = {{255, 0, 0, 255}, {0, 255, 0, 255},
                                                  {0, 0, 255, 255}, {255, 255, 255, 255},
                                                  {0, 0, 0, 0},     {0, 0, 0, 255}};
        ASSERT_TRUE(PngWriter::Write(file.string(), 3, 2, bottomFirst));
    }

    // Public, like the helpers above, because the case lambdas reach them through an IconFileTest
    // reference, which C++ does not allow for protected members from inside a derived test class.
    fs::path folder_;
};

// Alpha counts too, so clear black and opaque black, both in the small picture, are told apart.
bool Same(Color32 a, Color32 b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

TEST_F(IconFileTest, APictureIsReadTopRowFirstWithItsClearPixels) {
    const fs::path file = folder_ / "icon.png";
    WriteSmallPicture(file);
    std::string whyNot;
    const std::optional<IconPicture> icon = IconFile::Read(file, whyNot);
    ASSERT_TRUE(icon) << whyNot;
    EXPECT_EQ(icon->width, 3);
    EXPECT_EQ(icon->height, 2);
    // The same six pixels with the two rows swapped: the white one, written fourth, is now
    // expected first. Order within a row is unchanged.
    const std::vector<Color32> topFirst = {{255, 255, 255, 255}, {0, 0, 0, 0},
                                           {0, 0, 0, 255},       {255, 0, 0, 255},
                                           {0, 255, 0, 255},     {0, 0, 255, 255}};
    ASSERT_EQ(icon->pixels.size(), topFirst.size());
    for (std::size_t i = 0; i < topFirst.size(); ++i) {
        SCOPED_TRACE("pixel " + std::to_string(i));
        EXPECT_TRUE(Same(icon->pixels[i], topFirst[i]));
    }
}

TEST_F(IconFileTest, AFileThatIsNoIconIsRefusedWithItsReason) {
    // Here make creates the file and returns its path, and reason is a part of the message
    // expected from the reader.
    struct Case {
        const char* what;
        std::function<fs::path(IconFileTest&)> make;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"no file", [](IconFileTest& t) { return t.folder_ / "missing.png"; }, "no such file"},
        {"a folder",
         [](IconFileTest& t) {
             fs::create_directories(t.folder_ / "folder.png");
             return t.folder_ / "folder.png";
         },
         "not a file"},
        {"text",
         [](IconFileTest& t) {
             t.WriteBytes(t.folder_ / "text.png", "an icon, honestly");
             return t.folder_ / "text.png";
         },
         "not a PNG picture"},
        {"cut short",
         [](IconFileTest& t) {
             const fs::path whole = t.folder_ / "whole.png";
             t.WriteSmallPicture(whole);
             std::ifstream in(whole, std::ios::binary);
             const std::string bytes((std::istreambuf_iterator<char>(in)), {});
             // The cut takes the closing chunk and some bytes before it but leaves the signature
             // and header, so the file is still recognised as a PNG and then found damaged.
             t.WriteBytes(t.folder_ / "cut.png", bytes.substr(0, bytes.size() - 30));
             return t.folder_ / "cut.png";
         },
         "damaged PNG picture"},
        // Small on disk, 64 MB decoded: refused from its header.
        {"a picture far larger than an icon",
         [](IconFileTest& t) {
             t.WriteBytes(t.folder_ / "huge.png",
                          PngBomb::Make(4096, 4096, PngBomb::kRgba, 64 * 1024));
             return t.folder_ / "huge.png";
         },
         "4096x4096 pixels, larger than an icon can be"},
        // Never read: only its size is looked at.
        {"a file far larger than an icon",
         [](IconFileTest& t) {
             const fs::path file = t.folder_ / "large.png";
             t.WriteBytes(file, "");
             // Stretches the empty file to one byte over the limit. Its content is no PNG, so
             // getting the size as the reason shows that size is checked before content.
             fs::resize_file(file, IconFile::kLargestFile + 1);
             return file;
         },
         "larger than an icon can be"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string whyNot;
        const fs::path file = c.make(*this);
        EXPECT_FALSE(IconFile::Read(file, whyNot));
        // Looks for the reason inside the message, so the wording around it may change without
        // breaking the case.
        EXPECT_NE(whyNot.find(c.reason), std::string::npos) << whyNot;
    }
}

// Gives the window test the log and GL support of RenderTest under a suite name of its own,
// without the scratch folder.
class WindowIconTest : public RenderTest {};

// The window shows the icon the game installs with its assets; a file it
// cannot use leaves the desktop's default icon and says so once.
TEST_F(WindowIconTest, TheWindowTakesTheAssetsIconAndRefusesAMissingOne) {
    SKIP_WITHOUT_GL();
    const fs::path icons = fs::path(MARBLECAST_SOURCE_DIR) / "assets" / "icons";
    EXPECT_TRUE(SharedGLWindow()->SetIcon(icons / "marblecast-128.png"));
    // No warning so far means that the single one counted below comes from the missing file alone.
    EXPECT_EQ(log_->Count(LogType::Warning), 0);

    EXPECT_FALSE(SharedGLWindow()->SetIcon(icons / "no-such-icon.png"));
    EXPECT_EQ(log_->Count(LogType::Warning), 1);
    // The warning carries both the file's name and the reason given for a missing file.
    EXPECT_TRUE(log_->Contains("no-such-icon.png: no such file"));
}

}  // namespace
