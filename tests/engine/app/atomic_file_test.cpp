#include "engine/app/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/engine/app/app_fixture.h"
#include "tests/support/unprivileged.h"

using namespace engine;

namespace {

namespace fs = std::filesystem;

class AtomicFileTest : public AppFixture {
protected:
    fs::path file() const { return folder() / "PlayerData.save"; }

    std::vector<std::string> KeptAside() const {
        std::vector<std::string> contents;
        for (const auto& entry : fs::directory_iterator(folder())) {
            if (entry.path().filename().string().starts_with("PlayerData.save.bad-")) {
                contents.push_back(ReadFile(entry.path()));
            }
        }
        std::sort(contents.begin(), contents.end());
        return contents;
    }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder())) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(AtomicFileTest, OnlyRegularFilesAreReadAndNothingBlocksOrReadsWithoutEnd) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        AtomicFile::ReadStatus status;
    };
    const std::vector<Case> cases = {
        {"regular file", [](const fs::path& p) { WriteFile(p, "text"); },
         AtomicFile::ReadStatus::Read},
        {"empty file", [](const fs::path& p) { WriteFile(p, ""); }, AtomicFile::ReadStatus::Read},
        {"link to a regular file",
         [](const fs::path& p) {
             WriteFile(p.string() + "-target", "text");
             fs::create_symlink(p.string() + "-target", p);
         },
         AtomicFile::ReadStatus::Read},
        {"nothing", [](const fs::path&) {}, AtomicFile::ReadStatus::Missing},
        {"link to nothing", [](const fs::path& p) { fs::create_symlink(p.string() + "-gone", p); },
         AtomicFile::ReadStatus::Unreadable},
        {"folder", [](const fs::path& p) { fs::create_directory(p); },
         AtomicFile::ReadStatus::Unreadable},
        {"named pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
         AtomicFile::ReadStatus::Unreadable},
        {"link to the zero device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
         AtomicFile::ReadStatus::Unreadable},
        {"larger than accepted", [](const fs::path& p) { WriteFile(p, std::string(101, 'x')); },
         AtomicFile::ReadStatus::TooLarge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = folder() / c.name;
        c.make(path);
        const AtomicFile::ReadResult read = AtomicFile::ReadRegular(path, 100);
        EXPECT_EQ(read.status, c.status);
        if (c.status == AtomicFile::ReadStatus::Read) {
            EXPECT_EQ(read.contents, ReadFile(path));
        } else {
            EXPECT_TRUE(read.contents.empty());
            EXPECT_NE(read.error.find(path.string()), std::string::npos) << read.error;
        }
    }
}

TEST_F(AtomicFileTest, AFileThePlayerMayNotReadIsUnreadable) {
    WriteFile(file(), "progress");
    MakeUnreadableForUnprivilegedUser(file().string());
    const fs::path path = file();
    std::string why;
    const std::optional<int> result = RunAsUnprivilegedUser(
        [&] {
            const AtomicFile::ReadResult read = AtomicFile::ReadRegular(path);
            return read.status == AtomicFile::ReadStatus::Unreadable &&
                           read.error.find("Permission denied") != std::string::npos
                       ? 0
                       : 1;
        },
        why);
    if (!result) GTEST_SKIP() << why;
    EXPECT_EQ(*result, 0);
}

TEST_F(AtomicFileTest, WritesNeverShareATemporaryFileAndAFailedOneLeavesNone) {
    // The fixed name an older build used must not get in the way.
    fs::create_directory(file().string() + ".tmp");
    ASSERT_TRUE(AtomicFile::Write(file(), "first"));
    ASSERT_TRUE(AtomicFile::Write(file(), "second"));
    EXPECT_EQ(ReadFile(file()), "second");
    EXPECT_EQ(Names(), (std::vector<std::string>{"PlayerData.save", "PlayerData.save.tmp"}));

    // A folder where the file should be makes the rename fail.
    const fs::path blocked = folder() / "blocked";
    fs::create_directory(blocked);
    std::string error;
    EXPECT_FALSE(AtomicFile::Write(blocked, "text", &error));
    EXPECT_NE(error.find("blocked"), std::string::npos) << error;
    EXPECT_EQ(Names().size(), 3u) << "no temporary file stays behind";
}

TEST_F(AtomicFileTest, StartUpRemovesOnlyOurOwnStaleTemporaries) {
    const std::vector<std::string> ours = {"PlayerData.save.tmp-4242-0", "prefs.json.tmp-1-17"};
    const std::vector<std::string> others = {"PlayerData.save",    "notes.tmp",
                                             "prefs.json.tmp-x-1", "prefs.json.tmp-12-",
                                             ".tmp-1-2",           "a.tmp-1"};
    for (const std::string& name : ours) WriteFile(folder() / name, "half");
    for (const std::string& name : others) WriteFile(folder() / name, "keep");
    // A folder with our name is not a file we wrote.
    fs::create_directory(folder() / "saves.tmp-3-3");

    EXPECT_EQ(AtomicFile::RemoveStaleTemporaries(folder()), 2);

    std::vector<std::string> expected = others;
    expected.push_back("saves.tmp-3-3");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Names(), expected);
}

TEST_F(AtomicFileTest, DamagedFilesAreKeptOncePerContentAndAtMostAFew) {
    struct Step {
        const char* content;
        bool alreadyKept;
        std::vector<std::string> keptAfter;
    };
    // The first damaged file is the likeliest to hold real progress: it
    // stays, and the newest copy gives way once the limit is reached.
    const std::vector<Step> steps = {
        {"", false, {""}},
        {"", true, {""}},
        {"A", false, {"", "A"}},
        {"A", true, {"", "A"}},
        {"B", false, {"", "A", "B"}},
        {"C", false, {"", "A", "C"}},
        {"", true, {"", "A", "C"}},
        {"D", false, {"", "A", "D"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string("content \"") + step.content + "\"");
        WriteFile(file(), step.content);
        const AtomicFile::AsideResult aside =
            AtomicFile::KeepAside(file(), AtomicFile::AsideMode::Copy);
        ASSERT_FALSE(aside.path.empty()) << aside.error;
        EXPECT_EQ(aside.alreadyKept, step.alreadyKept);
        EXPECT_EQ(ReadFile(aside.path), step.content);
        EXPECT_EQ(ReadFile(file()), step.content) << "a copy leaves the file in place";
        EXPECT_EQ(KeptAside(), step.keptAfter);
    }
}

TEST_F(AtomicFileTest, MovingAsideTakesTheFileAwayEvenWhenACopyIsKept) {
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        WriteFile(file(), "damaged");
        const AtomicFile::AsideResult aside =
            AtomicFile::KeepAside(file(), AtomicFile::AsideMode::Move);
        ASSERT_FALSE(aside.path.empty()) << aside.error;
        EXPECT_EQ(aside.alreadyKept, start == 1);
        EXPECT_FALSE(fs::exists(file()));
        EXPECT_EQ(KeptAside(), (std::vector<std::string>{"damaged"}));
    }
}

}  // namespace
