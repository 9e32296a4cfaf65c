#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/application.h"
#include "engine/app/player_prefs.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/runtime.h"
#include "tests/engine/app/app_fixture.h"

using namespace engine;

namespace {

class ApplicationTest : public AppFixture {
protected:
    ApplicationOptions OptionsInFolder() const {
        ApplicationOptions options;
        options.dataDir = (folder() / "data").string();
        return options;
    }
};

TEST_F(ApplicationTest, TheDataFolderComesFromTheOptionThenXdgThenHome) {
    struct Case {
        const char* what;
        std::string option;
        std::optional<std::string> xdgDataHome;
        std::optional<std::string> home;
        std::filesystem::path expected;
    };
    const std::vector<Case> cases = {
        {"--data-dir wins over XDG", "/srv/marble", "/xdg", "/home/ann", "/srv/marble"},
        {"a relative --data-dir is made absolute", "saves", "/xdg", "/home/ann",
         std::filesystem::current_path() / "saves"},
        {"XDG_DATA_HOME", "", "/xdg", "/home/ann", "/xdg/marblecast"},
        {"XDG_DATA_HOME unset", "", std::nullopt, "/home/ann", "/home/ann/.local/share/marblecast"},
        {"XDG_DATA_HOME empty", "", "", "/home/ann", "/home/ann/.local/share/marblecast"},
        {"a relative XDG_DATA_HOME is ignored", "", "relative/data", "/home/ann",
         "/home/ann/.local/share/marblecast"},
    };
    for (const Case& c : cases) {
        ScopedEnvironment xdg("XDG_DATA_HOME", c.xdgDataHome);
        ScopedEnvironment home("HOME", c.home);
        EXPECT_EQ(Application::ResolvePersistentDataPath(c.option), c.expected) << c.what;
    }
}

TEST_F(ApplicationTest, TheAssetsFolderComesFromTheOptionThenTheEnvironmentThenTheSourceTree) {
    struct Case {
        const char* what;
        std::string option;
        std::optional<std::string> environment;
        std::filesystem::path expected;
    };
    const std::filesystem::path sourceAssets =
        std::filesystem::path(MARBLECAST_SOURCE_DIR) / "assets";
    const std::vector<Case> cases = {
        {"the option", "/opt/assets", "/env/assets", "/opt/assets"},
        {"MARBLECAST_ASSETS", "", "/env/assets", "/env/assets"},
        {"the source tree", "", std::nullopt, sourceAssets},
        {"an empty variable counts as unset", "", "", sourceAssets},
    };
    for (const Case& c : cases) {
        ScopedEnvironment assets("MARBLECAST_ASSETS", c.environment);
        EXPECT_EQ(Application::ResolveDataPath(c.option), c.expected) << c.what;
    }
}

TEST_F(ApplicationTest, StartingUpCreatesTheDataFolderOpensTheLogAndLoadsThePreferences) {
    const std::filesystem::path xdg = folder() / "xdg";
    WriteFile(xdg / "marblecast" / "prefs.json", "{\"Money\": 5}");
    ScopedEnvironment xdgDataHome("XDG_DATA_HOME", xdg.string());

    ASSERT_TRUE(Application::Initialize({}));
    const std::filesystem::path data = xdg / "marblecast";
    EXPECT_EQ(Application::persistentDataPath(), data.string());
    EXPECT_EQ(PlayerPrefs::filePath(), data / "prefs.json");
    EXPECT_EQ(PlayerPrefs::GetInt("Money"), 5);
    Debug::defaultHandler().SetEchoPlainLines(false);
    Debug::defaultHandler().LogFormat(LogType::Log, nullptr, "into the log file");
    Debug::defaultHandler().SetEchoPlainLines(true);
    EXPECT_NE(ReadFile(data / "marblecast.log").find("into the log file"), std::string::npos);
    EXPECT_EQ(Application::platform(), RuntimePlatform::LinuxPlayer);
    EXPECT_EQ(log().lines().size(), 0u);
}

TEST_F(ApplicationTest, ADataFolderThatCannotBeCreatedFailsStartUpWithOneLine) {
    WriteFile(folder() / "blocker", "a file where a folder should go");
    ApplicationOptions options;
    options.dataDir = (folder() / "blocker" / "data").string();
    EXPECT_FALSE(Application::Initialize(options));
    ASSERT_EQ(log().lines().size(), 1u);
    EXPECT_EQ(log().lines()[0].type, LogType::Error);
    EXPECT_TRUE(log().Contains("blocker"));
}

TEST_F(ApplicationTest, AnUnusableAssetsFolderFailsStartUpBeforeTheDataFolderIsTouched) {
    WriteFile(folder() / "a-file", "not a folder");
    WriteFile(folder() / "locked" / "resources" / "SaveCipher.json", "{}");
    std::filesystem::permissions(folder() / "locked", std::filesystem::perms::none);
    struct Case {
        const char* what;
        std::string assets;
        bool needsUnprivilegedUser;
    };
    const std::vector<Case> cases = {
        {"missing", "missing", false},
        {"a file", "a-file", false},
        {"unreadable", "locked", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsUnprivilegedUser && ::geteuid() == 0) {
            std::printf("skipped the %s case: root reads every folder\n", c.what);
            continue;
        }
        log().Clear();
        ApplicationOptions options = OptionsInFolder();
        options.assetsDir = (folder() / c.assets).string();
        EXPECT_FALSE(Application::Initialize(options));
        ASSERT_EQ(log().lines().size(), 1u);
        EXPECT_EQ(log().lines()[0].type, LogType::Error);
        EXPECT_TRUE(log().Contains(options.assetsDir));
        EXPECT_FALSE(std::filesystem::exists(folder() / "data"));
    }
    std::filesystem::permissions(folder() / "locked", std::filesystem::perms::owner_all);
}

TEST_F(ApplicationTest, ASecondInstanceOnTheSameDataFolderIsRefusedWithOneLine) {
    const ApplicationOptions options = OptionsInFolder();
    ASSERT_TRUE(Application::Initialize(options));
    const std::filesystem::path lockFile =
        std::filesystem::path(options.dataDir) / Application::kLockFileName;
    EXPECT_TRUE(std::filesystem::exists(lockFile));

    // Another process, as a second start of the program would be.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        log().Clear();
        const bool started = Application::Initialize(options);
        const bool oneLine = log().lines().size() == 1 && log().lines()[0].type == LogType::Error &&
                             log().Contains("another Marblecast is running") &&
                             log().Contains(options.dataDir);
        _exit(!started && oneLine ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the second instance started, or said it otherwise";

    // The lock goes with the instance: the next start, and a start after a
    // killed run (a lock file left behind), both get the folder.
    Application::Shutdown();
    ASSERT_TRUE(std::filesystem::exists(lockFile));
    EXPECT_TRUE(Application::Initialize(options));
}

TEST_F(ApplicationTest, StartingUpRemovesTemporaryFilesAKilledRunLeft) {
    const ApplicationOptions options = OptionsInFolder();
    const std::filesystem::path data = options.dataDir;
    WriteFile(data / "PlayerData.save.tmp-31337-2", "half a save");
    WriteFile(data / "prefs.json.tmp-31337-3", "{\"Mon");
    WriteFile(data / "PlayerData.save", "kept");
    ASSERT_TRUE(Application::Initialize(options));
    EXPECT_FALSE(std::filesystem::exists(data / "PlayerData.save.tmp-31337-2"));
    EXPECT_FALSE(std::filesystem::exists(data / "prefs.json.tmp-31337-3"));
    EXPECT_EQ(ReadFile(data / "PlayerData.save"), "kept");
}

TEST_F(ApplicationTest, ALinkAtTheLogsNameIsOneWarningAndTheRunGoesOnWithoutTheFileLog) {
    const ApplicationOptions options = OptionsInFolder();
    const std::filesystem::path data = options.dataDir;
    const std::filesystem::path notes = folder() / "players-notes.txt";
    WriteFile(notes, "my own notes\n");
    std::filesystem::create_directories(data);
    std::filesystem::create_symlink(notes, data / "marblecast.log");
    ASSERT_TRUE(Application::Initialize(options));
    ASSERT_EQ(log().lines().size(), 1u);
    EXPECT_EQ(log().lines()[0].type, LogType::Warning);
    EXPECT_TRUE(log().Contains("marblecast.log"));
    EXPECT_TRUE(log().Contains("link"));
    Debug::defaultHandler().SetEchoPlainLines(false);
    Debug::defaultHandler().LogFormat(LogType::Log, nullptr, "a line for the log");
    Debug::defaultHandler().SetEchoPlainLines(true);
    EXPECT_EQ(ReadFile(notes), "my own notes\n");
    EXPECT_TRUE(std::filesystem::is_symlink(data / "marblecast.log"));
}

TEST_F(ApplicationTest, UnsavedDataIsReportedOnceUntilTheNextStartUp) {
    ASSERT_TRUE(Application::Initialize(OptionsInFolder()));
    EXPECT_TRUE(Application::unsavedDataReason().empty());
    Application::ReportUnsavedData("first failure");
    Application::ReportUnsavedData("second failure");
    Runtime::Reset();
    EXPECT_EQ(Application::unsavedDataReason(), "first failure");
    ASSERT_TRUE(Application::Initialize(OptionsInFolder()));
    EXPECT_TRUE(Application::unsavedDataReason().empty());
}

struct QuitWatcher : MonoBehaviour {
    int quits = 0;
    void OnApplicationQuit() override {
        ++quits;
        PlayerPrefs::SetInt("QuitSeen", quits);
    }
};

TEST_F(ApplicationTest, TheQuitSequenceRunsOnceAndWritesThePreferencesAfterOnApplicationQuit) {
    ASSERT_TRUE(Application::Initialize(OptionsInFolder()));
    auto* watcher = GameObject::Create("watcher")->AddComponent<QuitWatcher>();
    PlayerLoop::RunFrame();
    EXPECT_TRUE(Application::isPlaying());

    Application::FinishPlaying();
    Application::FinishPlaying();
    EXPECT_EQ(watcher->quits, 1);
    EXPECT_FALSE(Application::isPlaying());
    EXPECT_NE(ReadFile(folder() / "data" / "prefs.json").find("\"QuitSeen\": 1"),
              std::string::npos);

    Application::Quit();
    Application::SetTargetFrameRate(30);
    Runtime::Reset();
    EXPECT_TRUE(Application::isPlaying());
    EXPECT_FALSE(Application::quitRequested());
    EXPECT_EQ(Application::targetFrameRate(), -1);
}

TEST_F(ApplicationTest, OnlyHttpAndHttpsLinksOpenAndHeadlessRunsOnlyRecordThem) {
    // A link handler that leaves a mark if anything starts it.
    const std::filesystem::path bin = folder() / "bin";
    const std::filesystem::path mark = folder() / "handler-started";
    WriteFile(bin / "xdg-open", "#!/bin/sh\ntouch '" + mark.string() + "'\n");
    std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
    ScopedEnvironment path("PATH", bin.string() + ":" + std::getenv("PATH"));
    ASSERT_TRUE(Application::Initialize(OptionsInFolder()));
    ASSERT_TRUE(Application::isHeadless());

    struct Case {
        std::string url;
        bool opens;
    };
    const std::vector<Case> cases = {
        {"http://example.com", true},
        {"https://example.com/privacy?lang=en#top", true},
        {"HTTPS://Example.COM/", true},
        {"https://example.com:8443/a", true},
        {"https://[2001:db8::1]/", true},
        {"https://example.com/a%20b", true},
        {"https://store.example.com/details?id=com.example.marble&hl=en", true},
        {"https://example.com/p/(1);x=$y'*+,", true},
        {"", false},
        {"ftp://example.com/file", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:team@example.com", false},
        {"data:text/html,<b>hi</b>", false},
        {"httpx://example.com", false},
        {"https://example.com/a b", false},
        {" https://example.com", false},
        {"-https://example.com", false},
        {"https://example.com/\n", false},
        {"https://example.com/\t", false},
        {std::string("https://example.com/\0rm", 23), false},
        {"https://example.com/<script>", false},
        {"https://example.com/\"", false},
        {"https://example.com/{x}", false},
        {"https://example.com/`id`", false},
        {"https://example.com/a\\b", false},
        {"https://example.com/%zz", false},
        {"https://example.com/%4", false},
        {"https://", false},
        {"http:/example.com", false},
        {"https:example.com", false},
        {"https://user:secret@example.com/", false},
        {"https://exa mple.com", false},
        {"https://.example.com", false},
        {"https://-rf/", false},
        {"https://example.com:/", false},
        {"https://example.com:99999999/", false},
        {"https://[zz]/", false},
        {"https://caf\xc3\xa9.example/", false},
        {"https://example.com/" + std::string(3000, 'a'), false},
    };
    for (const Case& c : cases) {
        log().Clear();
        const std::size_t recorded = Application::openedUrls().size();
        EXPECT_EQ(Application::OpenURL(c.url), c.opens) << c.url;
        if (c.opens) {
            ASSERT_EQ(Application::openedUrls().size(), recorded + 1) << c.url;
            EXPECT_EQ(Application::openedUrls().back(), c.url);
            EXPECT_EQ(log().Count(LogType::Warning), 0) << c.url;
        } else {
            EXPECT_EQ(Application::openedUrls().size(), recorded) << c.url;
            EXPECT_EQ(log().lines().size(), 1u) << c.url;
            EXPECT_EQ(log().Count(LogType::Warning), 1) << c.url;
        }
    }
    EXPECT_FALSE(std::filesystem::exists(mark)) << "a headless run started the link handler";
}

}  // namespace
