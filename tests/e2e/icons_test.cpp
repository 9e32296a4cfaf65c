#include <gtest/gtest.h>
#include <stb_image.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/gl_context_required.h"
#include "tests/support/program_run.h"
#include "tests/support/test_folder.h"

namespace {

namespace fs = std::filesystem;

// `marblecast --icons DIR`, through the built program, in a folder of its own.
class IconsTest : public ::testing::Test {
protected:
    void SetUp() override { folder_ = FreshTestFolder("icons"); }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path folder_;
};

struct Rgba {
    unsigned char r, g, b, a;
};

class RgbaPicture {
public:
    explicit RgbaPicture(const fs::path& file) {
        pixels_.reset(stbi_load(file.c_str(), &width_, &height_, nullptr, 4));
    }
    bool loaded() const { return pixels_ != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }
    // x from the left, y from the top.
    Rgba at(int x, int y) const {
        const unsigned char* p = pixels_.get() + (static_cast<std::size_t>(y) * width_ + x) * 4;
        return {p[0], p[1], p[2], p[3]};
    }

private:
    struct Free {
        void operator()(unsigned char* pixels) const { stbi_image_free(pixels); }
    };
    std::unique_ptr<unsigned char, Free> pixels_;
    int width_ = 0;
    int height_ = 0;
};

// Each desktop size holds the finished first piece on a clear ground: the
// corners see through, the middle is the piece, and no pixel of the piece
// shows the black or white grounds it was drawn on.
TEST_F(IconsTest, EachIconSizeIsTheFirstPieceOnAClearGround) {
    const fs::path home = folder_ / "home";
    const ProgramRun run = RunBuiltProgram({"--icons", (folder_ / "icons").string()}, folder_,
                                           {{"XDG_DATA_HOME", home.string()}});
    if (run.exitCode != 0 && run.err.find("no OpenGL context") != std::string::npos) {
        END_TEST_WITHOUT_GL_CONTEXT(run.err);
    }
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        SCOPED_TRACE("size " + std::to_string(size));
        const RgbaPicture icon(folder_ / "icons" / ("marblecast-" + std::to_string(size) + ".png"));
        ASSERT_TRUE(icon.loaded());
        EXPECT_EQ(icon.width(), size);
        EXPECT_EQ(icon.height(), size);
        const int last = size - 1;
        for (const auto& [x, y] :
             std::vector<std::pair<int, int>>{{0, 0}, {last, 0}, {0, last}, {last, last}}) {
            EXPECT_EQ(icon.at(x, y).a, 0) << "corner " << x << "," << y;
        }
        EXPECT_EQ(icon.at(size / 2, size / 2).a, 255);
        int covered = 0, grounds = 0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const Rgba p = icon.at(x, y);
                if (p.a < 255) continue;
                ++covered;
                const int sum = p.r + p.g + p.b;
                if (sum < 40 || sum > 3 * 250) ++grounds;
            }
        }
        // The piece fills the icon but for some room round it.
        EXPECT_GT(covered, size * size * 3 / 10);
        EXPECT_LT(covered, size * size * 9 / 10);
        EXPECT_EQ(grounds, 0);
    }
    // The player's data folder was left alone: the level was played in a
    // throw-away one.
    EXPECT_FALSE(fs::exists(home / "marblecast"));
}

TEST_F(IconsTest, AnIconFolderThatCannotBeWrittenStopsTheRunBeforeItPlays) {
    std::ofstream(folder_ / "taken") << "a file, not a folder";
    const ProgramRun run = RunBuiltProgram(
        {"--icons", (folder_ / "taken").string(), "--data-dir", (folder_ / "data").string()},
        folder_);
    EXPECT_EQ(run.exitCode, 2);
    ASSERT_EQ(run.errLines().size(), 1u) << run.err;
    EXPECT_NE(run.err.find("cannot write icons into"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(folder_ / "data"));
}

}  // namespace
