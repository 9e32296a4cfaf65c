#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/gl_context_required.h"
#include "tests/support/png_bomb.h"
#include "tests/support/program_run.h"
#include "tests/support/test_folder.h"

namespace {

namespace fs = std::filesystem;

// The built program as a player starts it: its exit code and the lines it
// prints, with the data folder of each case fresh.
class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override { folder_ = FreshTestFolder("command-line"); }
    void TearDown() override { fs::remove_all(folder_); }

    // "{data}" in an argument stands for the case's data folder.
    ProgramRun Run(std::vector<std::string> arguments,
                   const std::map<std::string, std::string>& environment = {}) {
        for (std::string& argument : arguments) {
            if (argument == "{data}") argument = data().string();
        }
        return RunBuiltProgram(arguments, folder_, environment);
    }

    fs::path data() const { return folder_ / "data"; }

    fs::path folder_;
};

struct Case {
    const char* what;
    std::vector<std::string> arguments;
    int exitCode;
    // Every line on stderr, in order, must contain the matching text.
    std::vector<std::string> errLines;
    std::string inOut = "";
};

void Check(const Case& c, const ProgramRun& run) {
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    const std::vector<std::string> lines = run.errLines();
    ASSERT_EQ(lines.size(), c.errLines.size()) << run.err;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_NE(lines[i].find(c.errLines[i]), std::string::npos) << lines[i];
    }
    EXPECT_NE(run.out.find(c.inOut), std::string::npos) << run.out;
}

TEST_F(CommandLineTest, EachCommandLineGivesItsExitCodeAndOneLinePerMistake) {
    const std::vector<Case> cases = {
        {"one frame", {"--headless", "--frames", "1", "--data-dir", "{data}"}, 0, {}, "1 frames"},
        {"too few frames to start a level",
         {"--headless", "--frames", "7", "--data-dir", "{data}"},
         0,
         {},
         "7 frames"},
        {"the level reached",
         {"--complete-levels", "0", "--data-dir", "{data}"},
         0,
         {},
         "now at level 1"},
        {"the level reached after a few frames",
         {"--complete-levels", "0", "--frames", "10", "--data-dir", "{data}"},
         0,
         {},
         "now at level 1"},
        {"levels completed",
         {"--complete-levels", "2", "--data-dir", "{data}"},
         0,
         {},
         "completed 2 levels; now at level 3"},
        {"too large",
         {"--frames", "99999999999"},
         2,
         {"marblecast: --frames: \"99999999999\" is too large (at most 2147483647)"}},
        {"too small", {"--frames=0"}, 2, {"\"0\" is too small (at least 1)"}},
        {"negative", {"--complete-levels", "-3"}, 2, {"\"-3\" is too small (at least 0)"}},
        {"not a number", {"--seed", "ten"}, 2, {"--seed: expected a whole number, got \"ten\""}},
        {"seed out of range", {"--seed", "4294967296"}, 2, {"is too large (at most 4294967295)"}},
        {"missing value", {"--headless", "--frames"}, 2, {"marblecast: --frames needs a value"}},
        {"repeated option",
         {"--frames", "2", "--frames", "3"},
         2,
         {"marblecast: --frames is given twice"}},
        {"empty data folder",
         {"--data-dir", "", "--headless"},
         2,
         {"--data-dir needs a value, not an empty one"}},
        {"an option as the folder",
         {"--data-dir", "--frames", "5"},
         2,
         {"--data-dir needs a value, not the option \"--frames\""}},
        {"an option as the file",
         {"--screenshot", "--complete-levels"},
         2,
         {"--screenshot needs a value, not the option \"--complete-levels\""}},
        {"unknown option", {"--fast"}, 2, {"marblecast: unknown option \"--fast\""}},
        {"stray word", {"--headless", "5"}, 2, {"marblecast: unexpected argument \"5\""}},
        {"a chosen level",
         {"--level", "3", "--complete-levels", "1", "--data-dir", "{data}"},
         0,
         {},
         "completed 1 levels; now at level 4"},
        {"a level check ignores the frames",
         {"--check-levels", "--frames", "5", "--data-dir", "{data}"},
         0,
         {"marblecast: warning: --frames is ignored by --check-levels"},
         "level 1 "},
        {"a level check twice",
         {"--check-levels", "--check-levels"},
         2,
         {"marblecast: --check-levels is given twice"}},
        {"frames with levels to complete",
         {"--complete-levels", "1", "--frames", "5", "--data-dir", "{data}"},
         0,
         {"marblecast: warning: --frames is ignored with --complete-levels"},
         "now at level 2"},
        {"a display that does not answer",
         {"--frames", "3", "--data-dir", "{data}"},
         0,
         {"the display \":4242\" does not answer"},
         "3 frames"},
        {"no display",
         {"--frames", "2", "--data-dir", "{data}"},
         0,
         {"(no display: DISPLAY is not set); running headless"},
         "2 frames"},
        {"a shape without the scripted player",
         {"--autoplay-shape", "1", "--data-dir", "{data}"},
         2,
         {"marblecast: --autoplay-shape needs --autoplay"}},
        {"a negative shape",
         {"--autoplay", "1", "--autoplay-shape", "-1"},
         2,
         {"--autoplay-shape: \"-1\" is too small (at least 0)"}},
        {"a shape the shop does not have",
         {"--headless", "--autoplay", "1", "--autoplay-shape", "40", "--data-dir", "{data}"},
         2,
         {"marblecast: --autoplay-shape 40: the shop has"}},
        {"help", {"--help"}, 0, {}, "--complete-levels"},
        {"help on a bad line", {"--frames", "--help"}, 0, {}, "--data-dir"},
        {"version", {"--version"}, 0, {}, "0."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(data());
        const std::map<std::string, std::string> display =
            std::string(c.what) == "a display that does not answer"
                ? std::map<std::string, std::string>{{"DISPLAY", ":4242"}}
                : std::map<std::string, std::string>{};
        Check(c, Run(c.arguments, display));
        // No value was ever taken for a file or folder name.
        EXPECT_FALSE(fs::exists(folder_ / "--frames"));
        EXPECT_FALSE(fs::exists(folder_ / "--complete-levels"));
    }
}

TEST_F(CommandLineTest, AFolderThatCannotBeUsedIsOneLineAndExitTwoWithTheDataUntouched) {
    std::ofstream(folder_ / "a-file") << "in the way";
    // An install without its cipher settings.
    fs::copy(MARBLECAST_SOURCE_DIR "/assets", folder_ / "no-cipher", fs::copy_options::recursive);
    fs::remove(folder_ / "no-cipher" / "resources" / "SaveCipher.json");
    struct FolderCase {
        const char* what;
        std::vector<std::string> arguments;
        std::string named;
    };
    const std::vector<FolderCase> cases = {
        {"data folder under a file",
         {"--headless", "--data-dir", (folder_ / "a-file" / "data").string()},
         "a-file"},
        {"missing assets",
         {"--headless", "--assets", (folder_ / "none").string(), "--data-dir", data().string()},
         (folder_ / "none").string()},
        {"assets that are a file",
         {"--complete-levels", "1", "--assets", (folder_ / "a-file").string(), "--data-dir",
          data().string()},
         (folder_ / "a-file").string()},
        {"no cipher settings",
         {"--complete-levels", "1", "--assets", (folder_ / "no-cipher").string(), "--data-dir",
          data().string()},
         "the save cipher settings"},
    };
    for (const FolderCase& c : cases) {
        SCOPED_TRACE(c.what);
        const ProgramRun run = Run(c.arguments);
        EXPECT_EQ(run.exitCode, 2);
        ASSERT_EQ(run.errLines().size(), 1u) << run.err;
        EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
        EXPECT_FALSE(fs::exists(data())) << "the data folder was touched";
    }
}

// The level check reads the given paths as level files and nothing else: a
// named pipe, an endless device and a folder are each one line, and no run
// touches the data folder, so the check works beside a game that holds it.
TEST_F(CommandLineTest, TheLevelCheckReadsOnlyRegularFilesAndLeavesTheDataFolderAlone) {
    ASSERT_EQ(::mkfifo((folder_ / "pipe.json").c_str(), 0644), 0);
    fs::create_directories(folder_ / "folder.json");
    struct CheckCase {
        const char* what;
        std::string file;
        std::string line;
    };
    const std::vector<CheckCase> cases = {
        {"a named pipe", (folder_ / "pipe.json").string(), "pipe.json:1: not a file"},
        {"an endless device", "/dev/zero", "/dev/zero:1: not a file"},
        {"a folder", (folder_ / "folder.json").string(), "folder.json:1: not a file"},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.what);
        const ProgramRun run = Run({"--check-levels", c.file, "--data-dir", "{data}"});
        EXPECT_EQ(run.signal, 0);
        EXPECT_EQ(run.exitCode, 1);
        // The file's line, then the verdict that no level was found.
        ASSERT_EQ(run.errLines().size(), 2u) << run.err;
        EXPECT_NE(run.errLines()[0].find(c.line), std::string::npos) << run.err;
        EXPECT_EQ(run.errLines()[1], "no valid level file in the given files");
        EXPECT_TRUE(run.out.empty()) << run.out;
        EXPECT_FALSE(fs::exists(data())) << "the check made the data folder";
    }
}

TEST_F(CommandLineTest, TheLevelCheckRunsWhileAGameHoldsTheDataFolder) {
    fs::create_directories(data());
    // The lock a running game holds on its data folder.
    const int lock = ::open((data() / "marblecast.lock").c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);
    const ProgramRun check = Run({"--check-levels", "--data-dir", "{data}"});
    const ProgramRun game = Run({"--complete-levels", "0", "--data-dir", "{data}"});
    ::close(lock);
    EXPECT_EQ(check.exitCode, 0) << check.err;
    EXPECT_TRUE(check.err.empty()) << check.err;
    EXPECT_EQ(check.out.rfind("level 1 \"", 0), 0u) << check.out;
    // The game itself is still kept out.
    EXPECT_EQ(game.exitCode, 2);
    EXPECT_NE(game.err.find("another Marblecast is running"), std::string::npos) << game.err;
    EXPECT_FALSE(fs::exists(data() / "marblecast.log")) << "the check opened the game's log";
}

// A level's name and a bad file's unknown key reach the terminal; an escape
// sequence in them must not clear or recolour the screen.
TEST_F(CommandLineTest, TheLevelCheckShowsControlCharactersFromLevelFilesEscaped) {
    std::ifstream in(MARBLECAST_SOURCE_DIR "/assets/levels/01_heart.json");
    const std::string good(std::istreambuf_iterator<char>(in), {});
    const std::regex name(R"("name"\s*:\s*"[^"]*")");
    ASSERT_TRUE(std::regex_search(good, name));
    std::ofstream(folder_ / "01_named.json") << std::regex_replace(
        good, name, R"("name": "A\u001b[2JB\u0007")", std::regex_constants::format_first_only);
    // U+009B, the one-character form of ESC [, as UTF-8 in a key.
    std::ofstream(folder_ / "02_keyed.json")
        << std::regex_replace(good, std::regex(R"(\{)"),
                              "{\"\xc2\x9b"
                              "2J\": 1, ",
                              std::regex_constants::format_first_only);
    const ProgramRun run = Run({"--check-levels", (folder_ / "01_named.json").string(),
                                (folder_ / "02_keyed.json").string()});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_EQ(run.out.rfind("level 1 \"A\\x1b[2JB\\x07\": ", 0), 0u) << run.out;
    ASSERT_EQ(run.errLines().size(), 1u) << run.err;
    EXPECT_NE(run.err.find("unknown field '\\xc2\\x9b2J'"), std::string::npos) << run.err;
    for (const std::string& printed : {run.out, run.err}) {
        EXPECT_EQ(printed.find('\x1b'), std::string::npos) << printed;
        EXPECT_EQ(printed.find('\x9b'), std::string::npos) << printed;
    }
}

TEST_F(CommandLineTest, AHeadlessRunWhoseProgressWasNotSavedEndsWithStatusOneAndWhy) {
    // A folder where the save should be: it can be neither read nor replaced.
    fs::create_directories(data() / "PlayerData.save");
    const ProgramRun run = Run({"--complete-levels", "2", "--data-dir", "{data}"});
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.exitCode, 1);
    ASSERT_FALSE(run.errLines().empty());
    EXPECT_EQ(run.errLines().back().rfind("marblecast: not saved: ", 0), 0u) << run.err;
    EXPECT_NE(run.errLines().back().find("PlayerData.save"), std::string::npos) << run.err;
    EXPECT_TRUE(fs::is_directory(data() / "PlayerData.save"));
}

// Whatever a paint file holds, reading it costs at most this much more
// than a run whose paint is sound (decoding what a damaged file claims would
// take gigabytes); measured against such a run, so that the sanitizers' own
// memory does not count.
constexpr long kMostExtraKilobytes = 64 * 1024;

TEST_F(CommandLineTest, PaintThatIsNoPaintOfItsSizeIsOneLineInLittleMemory) {
    // A finished level, so its paint is shown (and read) on the wall at the
    // end of the next one.
    const ProgramRun sound = Run({"--headless", "--autoplay", "1", "--data-dir", "{data}"});
    ASSERT_EQ(sound.exitCode, 0);
    const fs::path paint = data() / "paint" / "Level_1Area_1.png";
    ASSERT_TRUE(fs::is_regular_file(paint));
    struct PaintCase {
        const char* what;
        std::function<void()> write;
    };
    const std::vector<PaintCase> cases = {
        {"half a megabyte declaring 23000x23000 pixels",
         [&] {
             std::ofstream(paint, std::ios::binary)
                 << PngBomb::Make(23000, 23000, PngBomb::kGrey, 514 * 1024);
         }},
        {"a sparse file of a gigabyte",
         [&] {
             std::ofstream(paint, std::ios::binary) << "\x89PNG";
             fs::resize_file(paint, std::uintmax_t{1} << 30);
         }},
    };
    for (const PaintCase& c : cases) {
        SCOPED_TRACE(c.what);
        c.write();
        const ProgramRun run = Run({"--headless", "--autoplay", "1", "--data-dir", "{data}"});
        EXPECT_EQ(run.signal, 0);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        ASSERT_EQ(run.errLines().size(), 1u) << run.err;
        EXPECT_NE(run.err.find("Level_1Area_1.png is damaged"), std::string::npos) << run.err;
        EXPECT_LT(run.peakKilobytes, sound.peakKilobytes + kMostExtraKilobytes);
        EXPECT_FALSE(fs::exists(paint)) << "kept aside, out of the next save's way";
    }
}

TEST_F(CommandLineTest, StartingUpRemovesWhatAKilledPaintWriteLeft) {
    const fs::path paint = data() / "paint";
    fs::create_directories(paint);
    std::ofstream(paint / "Level_1Area_1.png.tmp-99999-3") << "half a picture";
    std::ofstream(paint / "Level_1Area_2.png") << "a player's paint";
    const ProgramRun run = Run({"--headless", "--frames", "1", "--data-dir", "{data}"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_FALSE(fs::exists(paint / "Level_1Area_1.png.tmp-99999-3"));
    EXPECT_TRUE(fs::exists(paint / "Level_1Area_2.png"));
}

TEST_F(CommandLineTest, PaintThatCannotBeSavedEndsAHeadlessRunWithStatusOneAndOneError) {
    struct BlockedCase {
        const char* what;
        std::function<void(const fs::path& paint)> block;
    };
    const std::vector<BlockedCase> cases = {
        {"a file", [](const fs::path& paint) { std::ofstream(paint) << "in the way"; }},
        {"a link to nothing",
         [](const fs::path& paint) { fs::create_symlink(paint.parent_path() / "gone", paint); }},
    };
    for (const BlockedCase& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(data());
        fs::create_directories(data());
        c.block(data() / "paint");
        // Two levels of three areas each.
        const ProgramRun run = Run({"--headless", "--autoplay", "2", "--data-dir", "{data}"});
        EXPECT_EQ(run.signal, 0);
        EXPECT_EQ(run.exitCode, 1) << run.err;
        const std::vector<std::string> lines = run.errLines();
        ASSERT_EQ(lines.size(), 2u) << run.err;
        EXPECT_EQ(lines[0].rfind("error: Paint is not saved: ", 0), 0u) << lines[0];
        EXPECT_NE(lines[0].find((data() / "paint").string()), std::string::npos) << lines[0];
        EXPECT_EQ(lines[1].rfind("marblecast: not saved: Paint is not saved: ", 0), 0u) << lines[1];
    }
}

TEST_F(CommandLineTest, TheScreenshotSaysItIgnoresLevelsToComplete) {
    const ProgramRun run = Run({"--screenshot", "shot.png", "--complete-levels", "3", "--frames",
                                "2", "--data-dir", "{data}"});
    if (run.exitCode != 0 && run.err.find("no offscreen OpenGL") != std::string::npos) {
        END_TEST_WITHOUT_GL_CONTEXT(run.err);
    }
    EXPECT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(run.errLines().size(), 1u) << run.err;
    EXPECT_NE(run.err.find("--complete-levels is ignored with --screenshot"), std::string::npos);
    EXPECT_TRUE(fs::exists(folder_ / "shot.png"));
}

TEST_F(CommandLineTest, TheLogHasAStartUpLineAndOneLinePerSceneAndLevelEachStampedWithItsLevel) {
    const ProgramRun run = Run({"--complete-levels", "2", "--data-dir", "{data}"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::ifstream in(data() / "marblecast.log");
    // Only the head of each line goes to the pattern: lines can be long.
    const std::regex stamped(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z (info|warning|error) )");
    const std::regex scene("Scene '\\w+' loaded"), level("Level \\d+ started");
    int startUps = 0, scenes = 0, levels = 0;
    for (std::string line; std::getline(in, line);) {
        SCOPED_TRACE(line.substr(0, 200));
        std::smatch head;
        const std::string start = line.substr(0, 40);
        ASSERT_TRUE(std::regex_search(start, head, stamped));
        EXPECT_EQ(head.position(0), 0);
        const std::string message = line.substr(head.length(0));
        if (line.find(" started (headless); data folder " + data().string()) != std::string::npos) {
            ++startUps;
            EXPECT_NE(line.find("; assets folder "), std::string::npos);
            EXPECT_NE(line.find("; renderer "), std::string::npos);
            EXPECT_NE(line.find("; audio "), std::string::npos);
        }
        if (message.size() < 40 && std::regex_match(message, scene)) ++scenes;
        if (message.size() < 40 && std::regex_match(message, level)) ++levels;
    }
    EXPECT_EQ(startUps, 1);
    // Loading, game, and the loading and game scenes of each next level.
    EXPECT_EQ(scenes, 6);
    EXPECT_EQ(levels, 3);
}

}  // namespace
