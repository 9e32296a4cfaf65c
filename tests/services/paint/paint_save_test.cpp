#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "services/paint/paint_file.h"
#include "services/paint/paint_sphere.h"
#include "tests/services/paint/paint_fixture.h"
#include "tests/support/png_bomb.h"
#include "tests/support/test_folder.h"

using namespace engine;

namespace {

std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    std::ostringstream contents;
    contents << stream.rdbuf();
    return contents.str();
}

void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// The files beside `file` whose names start with its own followed by ".bad-".
std::vector<std::filesystem::path> KeptAside(const std::filesystem::path& file) {
    std::vector<std::filesystem::path> found;
    const std::string prefix = file.filename().string() + ".bad-";
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
        if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path());
    }
    return found;
}

class PaintSaving : public PaintTest {
protected:
    // A square with a few spots of different colours and softness.
    PaintableTexture* PaintedSquare(const std::string& saveName) {
        PaintableTexture* paintable = Paintable("square", Square());
        EXPECT_TRUE(paintable->SetSaveName(saveName));
        auto* painter = GameObject::Create("painter")->AddComponent<PaintSphere>();
        painter->radius = 0.2f;
        painter->hardness = 0.3f;
        painter->color = {0.2f, 0.6f, 1.0f, 0.8f};
        painter->PaintAt(PaintPointAt({0.3f, 0.0f, 0.3f}));
        painter->color = Color::red();
        painter->PaintAt(PaintPointAt({0.7f, 0.0f, 0.6f}));
        return paintable;
    }
    static PaintPoint PaintPointAt(Vector3 position) {
        PaintPoint point;
        point.position = position;
        return point;
    }
};

TEST_F(PaintSaving, SavedPaintLoadsBackTexelForTexel) {
    const std::vector<Color32> painted = PaintedSquare("Level1Area_1")->keptPixels();
    ASSERT_NE(painted, Unpainted());
    ASSERT_TRUE(PaintedSquare("Level1Area_1")->Save());
    EXPECT_TRUE(std::filesystem::exists(PaintFile::PathFor("Level1Area_1")));
    EXPECT_FALSE(std::filesystem::exists(
        std::filesystem::path(PaintFile::PathFor("Level1Area_1")).concat(".tmp")));

    PaintableTexture* copy = Paintable("display copy", Square());
    copy->SetSaveName("Level1Area_1");
    const std::uint64_t before = copy->texture()->version();
    EXPECT_TRUE(copy->Load());
    EXPECT_EQ(copy->keptPixels(), painted);
    EXPECT_EQ(copy->texture()->pixels(), painted);
    EXPECT_NE(copy->texture()->version(), before);
    EXPECT_TRUE(log->lines.empty());
}

TEST_F(PaintSaving, AMissingFileLoadsUnpaintedWithoutALogLine) {
    PaintableTexture* paintable = PaintedSquare("NeverSaved");
    EXPECT_FALSE(paintable->Load());
    EXPECT_EQ(paintable->keptPixels(), Unpainted());
    EXPECT_EQ(paintable->texture()->pixels(), Unpainted());

    PaintableTexture* fresh = Paintable("fresh", Square());
    fresh->SetSaveName("NeverSaved");
    const std::uint64_t before = fresh->texture()->version();
    EXPECT_FALSE(fresh->Load());
    EXPECT_EQ(fresh->texture()->version(), before) << "nothing changed, nothing to upload";
    EXPECT_TRUE(log->lines.empty());
}

TEST_F(PaintSaving, ADamagedFileLoadsUnpaintedWithOneLineAndIsKeptAside) {
    struct Case {
        const char* name;
        std::function<std::string()> contents;
        // What the line says is wrong with it.
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"not an image", [] { return std::string("this is no picture"); }, "not a readable PNG"},
        {"empty", [] { return std::string(); }, "not a readable PNG"},
        {"cut short",
         [this] {
             PaintedSquare("whole")->Save();
             const std::string png = ReadBytes(PaintFile::PathFor("whole"));
             return png.substr(0, png.size() / 2);
         },
         "not a readable PNG"},
        {"another size",
         [this] {
             PaintableTexture* small = Paintable("small", Square());
             small->width = small->height = kTexels / 2;
             small->SetSaveName("small");
             small->Save();
             return ReadBytes(PaintFile::PathFor("small"));
         },
         "16x16 instead of 32x32"},
        // Refused on its header: decoded, it would take gigabytes.
        {"a huge picture declared",
         [] { return PngBomb::Make(23000, 23000, PngBomb::kGrey, 64 * 1024); },
         "23000x23000 instead of 32x32"},
        // The right size, but its data would expand to a thousand times the
        // file; what the pixels need is decoded, no more.
        {"data far beyond its pixels",
         [] { return PngBomb::Make(kTexels, kTexels, PngBomb::kRgba, 60 * 1024); },
         "expands beyond a 32x32 picture"},
        // Good paint followed by more bytes than any PNG of its size holds:
        // refused unread, whatever the bytes are.
        {"larger than any paint of its size",
         [this] {
             PaintedSquare("padded")->Save();
             std::string png = ReadBytes(PaintFile::PathFor("padded"));
             png.resize(PaintFile::LargestFile(kTexels, kTexels) + 1, '\0');
             return png;
         },
         "larger than the"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bytes = c.contents();
        const std::filesystem::path file = PaintFile::PathFor("Damaged");
        WriteBytes(file, bytes);
        log->lines.clear();

        PaintableTexture* paintable = PaintedSquare("Damaged");
        EXPECT_FALSE(paintable->Load());
        EXPECT_EQ(paintable->keptPixels(), Unpainted());
        ASSERT_EQ(log->lines.size(), 1u);
        EXPECT_NE(log->lines[0].find("Damaged.png"), std::string::npos) << log->lines[0];
        EXPECT_NE(log->lines[0].find(c.reason), std::string::npos) << log->lines[0];

        EXPECT_FALSE(std::filesystem::exists(file));
        const std::vector<std::filesystem::path> aside = KeptAside(file);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadBytes(aside[0]), bytes);
        std::filesystem::remove(aside[0]);

        // The level goes on: painting and saving work as before.
        PaintedSquare("Damaged")->Save();
        EXPECT_TRUE(paintable->Load());
        std::filesystem::remove(file);
        Runtime::Reset();
    }
}

TEST_F(PaintSaving, PaintUpToTheLargestFileOfItsSizeLoads) {
    const std::vector<Color32> painted = PaintedSquare("padded")->keptPixels();
    ASSERT_TRUE(PaintedSquare("padded")->Save());
    std::string png = ReadBytes(PaintFile::PathFor("padded"));
    // Bytes after the end of a PNG are no part of its picture.
    png.resize(PaintFile::LargestFile(kTexels, kTexels), '\0');
    WriteBytes(PaintFile::PathFor("padded"), png);

    PaintableTexture* copy = Paintable("display copy", Square());
    copy->SetSaveName("padded");
    EXPECT_TRUE(copy->Load());
    EXPECT_EQ(copy->keptPixels(), painted);
    EXPECT_TRUE(log->lines.empty());
}

TEST_F(PaintSaving, PaintThatCannotBeSavedIsOneErrorForTheRunAndUnsavedData) {
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path& folder)> block;
    };
    const std::vector<Case> cases = {
        {"the folder is a file", [](const auto& folder) { WriteBytes(folder, "in the way"); }},
        {"the folder is a link to nothing",
         [](const auto& folder) {
             std::filesystem::create_symlink(folder.parent_path() / "gone", folder);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ApplicationOptions options;
        options.dataDir = FreshTestFolder("paint-unwritable").string();
        ASSERT_TRUE(Application::Initialize(options));
        Runtime::Reset();
        c.block(PaintFile::Folder());
        log->lines.clear();

        // Two levels of three areas each, every one refused.
        for (int area = 0; area < 6; ++area) {
            EXPECT_FALSE(PaintedSquare("Area_" + std::to_string(area))->Save());
        }
        ASSERT_EQ(log->lines.size(), 1u);
        EXPECT_NE(log->lines[0].find("Paint is not saved"), std::string::npos) << log->lines[0];
        EXPECT_NE(log->lines[0].find(PaintFile::Folder().string()), std::string::npos);
        EXPECT_NE(Application::unsavedDataReason().find("Paint is not saved"), std::string::npos);
        EXPECT_FALSE(PaintFile::writeFailure().empty());

        // The folder repaired, paint is saved again; the run still reports
        // what it lost.
        std::filesystem::remove(PaintFile::Folder());
        EXPECT_TRUE(PaintedSquare("Area_0")->Save());
        EXPECT_FALSE(Application::unsavedDataReason().empty());
        Runtime::Reset();
        EXPECT_TRUE(PaintFile::writeFailure().empty());
    }
}

TEST_F(PaintSaving, StartingUpRemovesTheTemporaryFilesOfAKilledPaintWrite) {
    ASSERT_TRUE(PaintedSquare("Level_1Area_1")->Save());
    const std::filesystem::path paint = PaintFile::Folder();
    const std::filesystem::path stale = paint / "Level_1Area_1.png.tmp-4242-7";
    const std::vector<std::filesystem::path> kept = {paint / "Level_1Area_1.png",
                                                     paint / "Level_1Area_1.png.bad-1700000000",
                                                     paint / "notes.tmp-draft"};
    WriteBytes(stale, "half a picture");
    WriteBytes(kept[1], "damaged paint kept for a look");
    WriteBytes(kept[2], "not ours");
    // A temporary name in a folder the paint folder only links to is not
    // the paint folder's to remove.
    const std::filesystem::path elsewhere = FreshTestFolder("paint-elsewhere");
    WriteBytes(elsewhere / "other.png.tmp-4242-8", "someone else's");

    ApplicationOptions options;
    options.dataDir = Application::persistentDataPath();
    ASSERT_TRUE(Application::Initialize(options));
    EXPECT_FALSE(std::filesystem::exists(stale));
    for (const std::filesystem::path& file : kept) {
        EXPECT_TRUE(std::filesystem::exists(file)) << file;
    }

    std::filesystem::remove_all(paint);
    std::filesystem::create_directory_symlink(elsewhere, paint);
    ASSERT_TRUE(Application::Initialize(options));
    EXPECT_TRUE(std::filesystem::exists(elsewhere / "other.png.tmp-4242-8"));
}

TEST_F(PaintSaving, ASaveNameCannotLeaveTheDataFolder) {
    struct Case {
        std::string name;
        bool valid;
    };
    const std::vector<Case> cases = {
        {"Level1Area_1", true}, {"piece 2", true},    {"", false},     {"..", false},
        {"../prefs", false},    {"a/b", false},       {"a\\b", false}, {"/etc/x", false},
        {"up..", false},        {"tab\tname", false},
    };
    PaintableTexture* paintable = PaintedSquare("kept");
    for (const Case& c : cases) {
        SCOPED_TRACE("\"" + c.name + "\"");
        log->lines.clear();
        EXPECT_EQ(PaintFile::IsValidName(c.name), c.valid);
        EXPECT_EQ(paintable->SetSaveName(c.name), c.valid);
        EXPECT_EQ(log->lines.size(), c.valid ? 0u : 1u);
        EXPECT_EQ(paintable->saveName(), c.valid ? c.name : paintable->saveName());
        paintable->SetSaveName("kept");
    }
    // Only the data folder's own paint folder ever gets files.
    EXPECT_TRUE(paintable->Save());
    std::vector<std::string> written;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(Application::persistentDataPath())) {
        if (entry.is_regular_file()) written.push_back(entry.path().filename().string());
    }
    EXPECT_NE(std::find(written.begin(), written.end(), "kept.png"), written.end());
}

TEST_F(PaintSaving, SavingWithoutASaveNameWritesNothing) {
    PaintableTexture* paintable = Paintable("square", Square());
    EXPECT_FALSE(paintable->Save());
    EXPECT_EQ(log->lines.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(PaintFile::Folder()));
}

// Paint is written only into the data folder's own paint folder: a link at
// its name is refused with one line, never written through.
TEST_F(PaintSaving, APaintFolderThatIsALinkIsNotWrittenThrough) {
    const std::filesystem::path elsewhere = FreshTestFolder("paint-elsewhere");
    for (const std::filesystem::path& target : {elsewhere, elsewhere / "nowhere"}) {
        SCOPED_TRACE(target.string());
        std::filesystem::remove_all(PaintFile::Folder());
        std::filesystem::create_directories(PaintFile::Folder().parent_path());
        std::filesystem::create_symlink(target, PaintFile::Folder());
        log->lines.clear();
        EXPECT_FALSE(PaintedSquare("Level1Area_1")->Save());
        ASSERT_EQ(log->lines.size(), 1u);
        EXPECT_NE(log->lines[0].find("link"), std::string::npos) << log->lines[0];
        EXPECT_TRUE(std::filesystem::is_empty(elsewhere));
        Runtime::Reset();
    }
    std::filesystem::remove_all(PaintFile::Folder());
    std::filesystem::remove_all(elsewhere);
}

// The PNG coder names an unknown chunk by its type, four bytes of the file:
// they reach the log line escaped, so such a file cannot clear the terminal.
TEST_F(PaintSaving, AChunkTypeFromTheFileReachesTheLogEscaped) {
    ASSERT_TRUE(PaintedSquare("Level1Area_1")->Save());
    const std::filesystem::path file = PaintFile::PathFor("Level1Area_1");
    std::string png = ReadBytes(file);
    // After the signature and the header chunk: an empty critical chunk
    // whose type clears the screen.
    const std::size_t afterHeader = 8 + 4 + 4 + 13 + 4;
    png.insert(afterHeader, std::string("\0\0\0\0\x1b[2J\0\0\0\0", 12));
    WriteBytes(file, png);
    log->lines.clear();
    PaintableTexture* copy = Paintable("copy", Square());
    ASSERT_TRUE(copy->SetSaveName("Level1Area_1"));
    EXPECT_FALSE(copy->Load());
    ASSERT_EQ(log->lines.size(), 1u);
    EXPECT_EQ(log->lines[0].find('\x1b'), std::string::npos) << log->lines[0];
    EXPECT_NE(log->lines[0].find("\\x1b[2J"), std::string::npos) << log->lines[0];
}

}  // namespace
