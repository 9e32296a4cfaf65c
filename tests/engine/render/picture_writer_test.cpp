/*
 * Checks the picture writer through the files it leaves and the callbacks it makes. Each test gets
 * an empty folder named after the process id, queues pictures with Write, and waits in Flush
 * before it looks at any result. Record gathers the callbacks in `reported`, which the tests then
 * read without taking its mutex, so Flush must not return before the last callback has run. Decode
 * loads a file back to compare its size and pixels.
 */
#include "engine/render/picture_writer.h"

#include <gtest/gtest.h>
#include <stb_image.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/debug.h"
#include "tests/support/log_capture.h"

using namespace engine;

namespace {

// What the writer reported, in the order it reported it.
std::mutex reportedMutex;
std::vector<std::pair<std::string, bool>> reported;

void Record(const std::string& path, bool ok) {
    std::lock_guard lock(reportedMutex);
    reported.emplace_back(path, ok);
}

class PictureWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("picture-writer-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        // The list is a global that outlives the fixture, so results of an earlier test would
        // otherwise spoil the counts.
        reported.clear();
        log_ = LogCapture::Install();
    }
    void TearDown() override {
        // Pictures still queued when a test stops early are finished first, while their folder and
        // the captured log are still there.
        PictureWriter::Flush();
        Debug::ResetLogHandler();
        std::filesystem::remove_all(folder_);
    }

    // A picture whose bottom row is `bottom` and the rest `rest`, half
    // transparent as blending leaves a frame.
    static std::vector<Color32> TwoTone(int width, int height, Color32 bottom, Color32 rest) {
        std::vector<Color32> pixels(static_cast<std::size_t>(width * height), rest);
        // The first `width` pixels are row 0, which the writer takes as the bottom.
        for (int x = 0; x < width; ++x) pixels[static_cast<std::size_t>(x)] = bottom;
        // Both tones go in at 128, so the alpha of 255 checked after decoding can only come from
        // the writer.
        for (Color32& pixel : pixels) pixel.a = 128;
        return pixels;
    }

    std::filesystem::path folder_;
    std::shared_ptr<LogCapture> log_;
};

struct Decoded {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    const unsigned char* at(int x, int y) const {
        return rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
    }
};

Decoded Decode(const std::filesystem::path& path) {
    Decoded picture;
    unsigned char* pixels =
        stbi_load(path.string().c_str(), &picture.width, &picture.height, nullptr, 4);
    // A file that cannot be read gives a 0 by 0 picture, so the size checks fail before at()
    // touches the empty buffer.
    if (pixels == nullptr) return picture;
    picture.rgba.assign(pixels, pixels + picture.width * picture.height * 4);
    stbi_image_free(pixels);
    return picture;
}

TEST_F(PictureWriterTest, PicturesAreWrittenInOrderOpaqueAndTopRowFirst) {
    constexpr int kPictures = 12;
    const Color32 red(255, 0, 0, 255), blue(0, 0, 255, 255);
    std::vector<std::string> paths;
    for (int i = 0; i < kPictures; ++i) {
        paths.push_back((folder_ / ("picture" + std::to_string(i) + ".png")).string());
        // The widths run from 40 to 51 without a repeat, so a file that got another picture's
        // pixels fails the size check.
        PictureWriter::Write(paths.back(), 40 + i, 30, TwoTone(40 + i, 30, red, blue), &Record);
        EXPECT_LE(PictureWriter::waiting(), PictureWriter::kMaxWaiting);
    }
    PictureWriter::Flush();
    EXPECT_EQ(PictureWriter::waiting(), 0u);

    ASSERT_EQ(reported.size(), paths.size());
    for (int i = 0; i < kPictures; ++i) {
        SCOPED_TRACE(paths[i]);
        EXPECT_EQ(reported[i].first, paths[i]);
        EXPECT_TRUE(reported[i].second);
        const Decoded picture = Decode(paths[i]);
        ASSERT_EQ(picture.width, 40 + i);
        ASSERT_EQ(picture.height, 30);
        // The bottom row given first is the file's last row.
        EXPECT_EQ(picture.at(3, 29)[0], 255);
        EXPECT_EQ(picture.at(3, 0)[2], 255);
        EXPECT_EQ(picture.at(3, 0)[3], 255);
        EXPECT_EQ(picture.at(3, 29)[3], 255);
    }
    EXPECT_EQ(log_->Count(LogType::Error), 0);
}

TEST_F(PictureWriterTest, APictureThatCannotBeWrittenIsReportedAndTheNextOnesAreNot) {
    const Color32 grey(90, 90, 90, 255);
    const std::string lost = (folder_ / "no" / "such" / "folder.png").string();
    const std::string kept = (folder_ / "kept.png").string();
    PictureWriter::Write(lost, 8, 8, TwoTone(8, 8, grey, grey), &Record);
    PictureWriter::Write(kept, 8, 8, TwoTone(8, 8, grey, grey), &Record);
    PictureWriter::Flush();

    ASSERT_EQ(reported.size(), 2u);
    EXPECT_EQ(reported[0], std::make_pair(lost, false));
    EXPECT_EQ(reported[1], std::make_pair(kept, true));
    // One error for the lost picture and none for the kept one: a failure does not stop the queue.
    EXPECT_EQ(log_->Count(LogType::Error), 1);
    EXPECT_EQ(Decode(kept).width, 8);
}

}  // namespace
