#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "engine/app/atomic_file.h"
#include "engine/app/player_prefs.h"
#include "tests/engine/app/app_fixture.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/unprivileged.h"

using namespace engine;

namespace {

class PlayerPrefsTest : public AppFixture {
protected:
    std::filesystem::path file() const { return folder() / "prefs.json"; }

    std::vector<std::filesystem::path> KeptAside() const {
        std::vector<std::filesystem::path> found;
        for (const auto& entry : std::filesystem::directory_iterator(folder())) {
            if (entry.path().filename().string().starts_with("prefs.json.bad-")) {
                found.push_back(entry.path());
            }
        }
        return found;
    }
};

TEST_F(PlayerPrefsTest, ValuesSurviveAWriteAndAReloadWithTheirTypes) {
    ASSERT_TRUE(PlayerPrefs::Open(file()));
    PlayerPrefs::SetInt("Money", 1250);
    PlayerPrefs::SetInt("Negative", std::numeric_limits<int>::min());
    PlayerPrefs::SetFloat("MusicVolume", 0.1f);
    PlayerPrefs::SetFloat("Whole", 2.0f);
    PlayerPrefs::SetString("SelectedFillPrefab", "Star \"gold\"\n");
    PlayerPrefs::SetString("Empty", "");
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_FALSE(PlayerPrefs::hasUnsavedChanges());

    PlayerPrefs::Close();
    EXPECT_FALSE(PlayerPrefs::HasKey("Money"));
    ASSERT_TRUE(PlayerPrefs::Open(file()));
    EXPECT_EQ(PlayerPrefs::GetInt("Money"), 1250);
    EXPECT_EQ(PlayerPrefs::GetInt("Negative"), std::numeric_limits<int>::min());
    EXPECT_EQ(PlayerPrefs::GetFloat("MusicVolume"), 0.1f);
    EXPECT_EQ(PlayerPrefs::GetFloat("Whole", -1.0f), 2.0f);
    EXPECT_EQ(PlayerPrefs::GetString("SelectedFillPrefab"), "Star \"gold\"\n");
    EXPECT_TRUE(PlayerPrefs::HasKey("Empty"));
    // A value read as another type gives the default.
    EXPECT_EQ(PlayerPrefs::GetInt("Whole", -7), -7);
    EXPECT_EQ(PlayerPrefs::GetFloat("Money", -7.0f), -7.0f);
    EXPECT_EQ(PlayerPrefs::GetString("Money", "none"), "none");
    EXPECT_EQ(log().lines().size(), 0u);
}

TEST_F(PlayerPrefsTest, KeysCanChangeTypeAndBeDeleted) {
    PlayerPrefs::Open(file());
    PlayerPrefs::SetInt("Level", 3);
    PlayerPrefs::SetString("Level", "three");
    EXPECT_EQ(PlayerPrefs::GetInt("Level", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("Level"), "three");
    PlayerPrefs::SetInt("Tutorial", 1);
    PlayerPrefs::DeleteKey("Level");
    EXPECT_FALSE(PlayerPrefs::HasKey("Level"));
    EXPECT_TRUE(PlayerPrefs::HasKey("Tutorial"));
    PlayerPrefs::Save();
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("Tutorial"));
    PlayerPrefs::Save();

    PlayerPrefs::Open(file());
    EXPECT_FALSE(PlayerPrefs::HasKey("Tutorial"));
    EXPECT_EQ(ReadFile(file()).find("Tutorial"), std::string::npos);
}

TEST_F(PlayerPrefsTest, TheEndOfAFrameWritesOnlyWhenSomethingChanged) {
    PlayerPrefs::Open(file());
    PlayerLoop::RunFrame();
    EXPECT_FALSE(std::filesystem::exists(file())) << "a frame without changes wrote the file";

    PlayerPrefs::SetInt("Vibrations", 1);
    EXPECT_FALSE(std::filesystem::exists(file())) << "written before the end of the frame";
    PlayerLoop::RunFrame();
    ASSERT_TRUE(std::filesystem::exists(file()));
    EXPECT_NE(ReadFile(file()).find("\"Vibrations\": 1"), std::string::npos) << ReadFile(file());

    std::filesystem::remove(file());
    PlayerPrefs::SetInt("Vibrations", 1);
    PlayerLoop::RunFrame();
    EXPECT_FALSE(std::filesystem::exists(file())) << "setting the same value counted as a change";
}

TEST_F(PlayerPrefsTest, AResetStartsOverFromTheFile) {
    PlayerPrefs::SetInt("InMemoryOnly", 1);
    Runtime::Reset();
    EXPECT_FALSE(PlayerPrefs::HasKey("InMemoryOnly")) << "a store without a file kept its keys";

    PlayerPrefs::Open(file());
    PlayerPrefs::SetInt("Saved", 1);
    PlayerPrefs::Save();
    PlayerPrefs::SetInt("Unsaved", 1);
    Runtime::Reset();
    EXPECT_TRUE(PlayerPrefs::HasKey("Saved"));
    EXPECT_FALSE(PlayerPrefs::HasKey("Unsaved"));
}

TEST_F(PlayerPrefsTest, ATemporaryFileLeftByACrashDoesNotDisturbLoading) {
    PlayerPrefs::Open(file());
    PlayerPrefs::SetInt("Money", 40);
    PlayerPrefs::Save();
    // A crash in the middle of the next write leaves half a temporary file.
    const std::filesystem::path leftover = folder() / "prefs.json.tmp-99999-0";
    ASSERT_TRUE(AtomicFile::IsTemporaryName(leftover.filename().string()));
    WriteFile(leftover, "{\"Money\": 99, \"Lev");

    ASSERT_TRUE(PlayerPrefs::Open(file()));
    EXPECT_EQ(PlayerPrefs::GetInt("Money"), 40);
    EXPECT_EQ(log().lines().size(), 0u);
    PlayerPrefs::SetInt("Money", 41);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Open(file());
    EXPECT_EQ(PlayerPrefs::GetInt("Money"), 41);
}

TEST_F(PlayerPrefsTest, AFailedWriteKeepsTheOldFileAndLogsOncePerChange) {
    PlayerPrefs::Open(file());
    PlayerPrefs::SetInt("Money", 10);
    PlayerPrefs::Save();
    const std::string before = ReadFile(file());
    {
        // As on a full disk, for a user who may write anywhere too.
        ScopedFileSizeLimit full(4);
        PlayerPrefs::SetInt("Money", 20);
        PlayerLoop::RunFrames(3);
        EXPECT_EQ(log().Count(LogType::Error), 1);
        EXPECT_TRUE(log().Contains("prefs.json"));
        EXPECT_EQ(ReadFile(file()), before);
        EXPECT_EQ(PlayerPrefs::GetInt("Money"), 20);
        EXPECT_TRUE(PlayerPrefs::hasUnsavedChanges());
        EXPECT_FALSE(PlayerPrefs::Save());
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder()),
                            std::filesystem::directory_iterator()),
              1)
        << "a failed write leaves no temporary file";
    EXPECT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Open(file());
    EXPECT_EQ(PlayerPrefs::GetInt("Money"), 20);
}

TEST_F(PlayerPrefsTest, ADamagedFileIsKeptAsideWithOneLogLineAndDefaultsAreUsed) {
    const std::vector<std::string> damaged = {
        "not json at all",
        "",
        "{\"Money\": 5",
        "[1, 2, 3]",
        "\"just a string\"",
        "{\"Money\": true}",
        "{\"Money\": null}",
        "{\"Money\": [1]}",
        "{\"Money\": {\"nested\": 1}}",
        "{\"Money\": 3000000000}",
        "{\"MusicVolume\": 1e40}",
        std::string("\0\xff\xfe binary", 11),
        "{\"Name\": \"\xc3\x28\"}",
    };
    for (const std::string& contents : damaged) {
        std::filesystem::remove_all(folder());
        std::filesystem::create_directories(folder());
        log().Clear();
        WriteFile(file(), contents);

        EXPECT_FALSE(PlayerPrefs::Open(file())) << contents;
        EXPECT_EQ(log().lines().size(), 1u) << contents;
        EXPECT_TRUE(log().Contains("prefs.json")) << contents;
        EXPECT_FALSE(PlayerPrefs::HasKey("Money")) << contents;
        EXPECT_EQ(PlayerPrefs::GetInt("Money", 77), 77) << contents;
        const std::vector<std::filesystem::path> aside = KeptAside();
        ASSERT_EQ(aside.size(), 1u) << contents;
        EXPECT_EQ(ReadFile(aside.front()), contents);
        EXPECT_FALSE(std::filesystem::exists(file())) << contents;

        // The next write starts a fresh file and leaves the damaged one be.
        PlayerPrefs::SetInt("Money", 1);
        ASSERT_TRUE(PlayerPrefs::Save()) << contents;
        EXPECT_EQ(ReadFile(aside.front()), contents);
        EXPECT_TRUE(PlayerPrefs::Open(file())) << contents;
        EXPECT_EQ(PlayerPrefs::GetInt("Money"), 1) << contents;
    }
}

TEST_F(PlayerPrefsTest, DeepNestingAndOversizedFilesAreDamagedManyKeysAreNot) {
    struct Case {
        const char* name;
        std::string contents;
        bool readable;
    };
    std::string manyKeys = "{";
    for (int i = 0; i < 50000; ++i) manyKeys += "\"Key" + std::to_string(i) + "\":1,";
    manyKeys += "\"Money\":7}";
    const std::vector<Case> cases = {
        {"nested a hundred thousand deep",
         "{\"Money\":" + std::string(100000, '[') + std::string(100000, ']') + "}", false},
        {"larger than a preference file may be",
         "{\"Name\":\"" + std::string(2u << 20, 'x') + "\",\"Money\":7}", false},
        {"fifty thousand keys", manyKeys, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(folder());
        std::filesystem::create_directories(folder());
        log().Clear();
        WriteFile(file(), c.contents);

        EXPECT_EQ(PlayerPrefs::Open(file()), c.readable);
        EXPECT_EQ(PlayerPrefs::GetInt("Money"), c.readable ? 7 : 0);
        EXPECT_EQ(log().lines().size(), c.readable ? 0u : 1u);
        EXPECT_EQ(KeptAside().size(), c.readable ? 0u : 1u);
    }
}

TEST_F(PlayerPrefsTest, AFileThatCannotBeReadIsNeverWrittenOver) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
    };
    const std::vector<Case> cases = {
        {"named pipe", [](const std::filesystem::path& p) { ::mkfifo(p.c_str(), 0644); }},
        {"link to the zero device",
         [](const std::filesystem::path& p) { std::filesystem::create_symlink("/dev/zero", p); }},
        {"folder", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(folder());
        std::filesystem::create_directories(folder());
        log().Clear();
        c.make(file());
        const auto typeBefore = std::filesystem::symlink_status(file()).type();

        EXPECT_FALSE(PlayerPrefs::Open(file()));
        EXPECT_TRUE(PlayerPrefs::writesBlocked());
        EXPECT_EQ(log().Count(LogType::Error), 1);
        EXPECT_TRUE(log().Contains("not saved this run"));
        PlayerPrefs::SetInt("Money", 3);
        PlayerLoop::RunFrames(2);
        EXPECT_FALSE(PlayerPrefs::Save());
        EXPECT_EQ(PlayerPrefs::GetInt("Money"), 3);
        EXPECT_EQ(log().lines().size(), 1u) << "said once";
        EXPECT_EQ(std::filesystem::symlink_status(file()).type(), typeBefore);
        EXPECT_TRUE(KeptAside().empty());
    }
}

TEST_F(PlayerPrefsTest, AFileThePlayerMayNotReadIsNeverWrittenOver) {
    WriteFile(file(), "{\"Money\": 500}");
    std::filesystem::permissions(folder(), std::filesystem::perms::all);
    const std::filesystem::path path = file();
    MakeUnreadableForUnprivilegedUser(path);
    std::string why;
    const std::optional<int> result = RunAsUnprivilegedUser(
        [&] {
            const bool opened = PlayerPrefs::Open(path);
            PlayerPrefs::SetInt("Money", 1);
            const bool saved = PlayerPrefs::Save();
            return !opened && !saved && PlayerPrefs::writesBlocked() ? 0 : 1;
        },
        why);
    if (!result) GTEST_SKIP() << why;
    EXPECT_EQ(*result, 0);
    ::chmod(path.c_str(), 0644);
    EXPECT_EQ(ReadFile(path), "{\"Money\": 500}");
}

TEST_F(PlayerPrefsTest, TwoDamagedFilesInOneSecondAreBothKept) {
    WriteFile(file(), "first");
    PlayerPrefs::Open(file());
    WriteFile(file(), "second");
    PlayerPrefs::Open(file());
    std::vector<std::string> kept;
    for (const auto& path : KeptAside()) kept.push_back(ReadFile(path));
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"first", "second"}));
}

TEST_F(PlayerPrefsTest, NonFiniteFloatsAreRefusedWithOneLogLine) {
    PlayerPrefs::Open(file());
    PlayerPrefs::SetFloat("MusicVolume", 0.5f);
    PlayerPrefs::SetFloat("MusicVolume", std::nanf(""));
    PlayerPrefs::SetFloat("SFXVolume", std::numeric_limits<float>::infinity());
    EXPECT_EQ(log().Count(LogType::Warning), 2);
    EXPECT_EQ(PlayerPrefs::GetFloat("MusicVolume"), 0.5f);
    EXPECT_FALSE(PlayerPrefs::HasKey("SFXVolume"));
    PlayerPrefs::Save();
    EXPECT_TRUE(PlayerPrefs::Open(file()));
}

}  // namespace
