#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/autoplay/autoplay_run.h"
#include "engine/app/application.h"
#include "engine/app/headless_runner.h"
#include "engine/core/debug.h"
#include "engine/core/player_loop.h"
#include "game/level_flow/gallery_moment.h"
#include "game/level_flow/game_manager.h"
#include "game/ui/ui_manager.h"
#include "tests/game/saved_file.h"
#include "tests/support/headless_game.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_folder.h"

using namespace engine;
using namespace game;

namespace {

namespace fs = std::filesystem;

constexpr int kLevels = 3;

// What one run of the first levels left behind: the player's figures (the
// stars as it read them on the result card), the lines it printed and the
// save file at the end.
struct Played {
    std::vector<AutoplayLevel> levels;
    std::vector<std::string> lines;
    std::optional<SavedData> saved;
    bool finished = false;
};

// The printed lines without their wall time, the one figure that is the
// machine's and not the game's.
std::vector<std::string> WithoutWallTime(const std::vector<std::string>& lines) {
    static const std::regex wall(R"(, \d+ ms wall)");
    std::vector<std::string> kept;
    for (const std::string& line : lines) kept.push_back(std::regex_replace(line, wall, ""));
    return kept;
}

int StarsPrinted(const std::string& line) {
    static const std::regex stars(R"(, (\d+) stars,)");
    std::smatch match;
    return std::regex_search(line, match, stars) ? std::stoi(match[1]) : -1;
}

// The scripted player in the real game scene, headless: it plays the first
// three levels from the first colour through the result card and the
// gallery flight to the start of level 4.
class AutoplayResultTest : public ::testing::Test {
protected:
    void TearDown() override { fs::remove_all(folder_); }

    Played Play(std::uint32_t seed) {
        folder_ = FreshTestFolder("autoplay-result");
        const auto errors = std::make_shared<LogCapture>(LogType::Error);
        Debug::SetLogHandler(errors);
        HeadlessGame game(folder_);
        EXPECT_TRUE(game.started());
        AutoplayRun::Options options;
        options.levels = kLevels;
        options.seed = seed;
        testing::internal::CaptureStdout();
        const Ref<AutoplayRun> run(AutoplayRun::Begin(options));
        HeadlessRunner::Run(std::numeric_limits<int>::max());
        std::istringstream printed(testing::internal::GetCapturedStdout());
        Played played;
        for (std::string line; std::getline(printed, line);) {
            if (line.rfind("level ", 0) == 0 || line.rfind("autoplay:", 0) == 0) {
                played.lines.push_back(line);
            }
        }
        played.finished = run && run->finished();
        if (run) played.levels = run->levels;
        played.saved = ReadSavedFile(folder_);
        game.Stop();
        Debug::ResetLogHandler();
        EXPECT_TRUE(errors->errors().empty()) << errors->errors().front();
        return played;
    }

    fs::path folder_;
};

TEST_F(AutoplayResultTest, PlaysLevelsOneToThreeWithStarsThatAgreeEverywhereAndRepeats) {
    const Played first = Play(7);
    ASSERT_TRUE(first.finished);
    ASSERT_EQ(first.levels.size(), static_cast<std::size_t>(kLevels));
    // One line a level and the summary.
    ASSERT_EQ(first.lines.size(), static_cast<std::size_t>(kLevels + 1));
    ASSERT_TRUE(first.saved.has_value());
    // The flight after level 3 led to level 4's start.
    EXPECT_EQ(first.saved->_CurrentLevel, kLevels + 1);
    int total = 0;
    for (int i = 0; i < kLevels; ++i) {
        const AutoplayLevel& level = first.levels[static_cast<std::size_t>(i)];
        SCOPED_TRACE(first.lines[static_cast<std::size_t>(i)]);
        EXPECT_EQ(level.level, i + 1);
        EXPECT_TRUE(level.reachedFinish);
        EXPECT_TRUE(level.resultRead);
        EXPECT_GE(level.stars, 2);
        EXPECT_EQ(StarsPrinted(first.lines[static_cast<std::size_t>(i)]), level.stars);
        ASSERT_GT(first.saved->_CompleteLevels.size(), static_cast<std::size_t>(i));
        EXPECT_EQ(first.saved->_CompleteLevels[static_cast<std::size_t>(i)]._StarsAcquired,
                  level.stars);
        // The percentage as printed on the card, "87.3%".
        EXPECT_TRUE(std::regex_match(level.matchShown, std::regex(R"(\d+\.\d%)")))
            << level.matchShown;
        total += level.stars;
    }
    EXPECT_NE(first.lines.back().find(std::to_string(total) + " stars"), std::string::npos)
        << first.lines.back();

    const Played again = Play(7);
    EXPECT_EQ(WithoutWallTime(again.lines), WithoutWallTime(first.lines));
}

// The player taps on from the gallery wall as a person would: with the
// wall's own wait made endless, the run still reaches the next level.
TEST(AutoplayGalleryTest, TapsOnFromTheWallWithoutWaitingForItsTimeout) {
    const fs::path folder = FreshTestFolder("autoplay-gallery");
    {
        HeadlessGame game(folder);
        ASSERT_TRUE(game.started());
        AutoplayRun::Options options;
        options.print = false;
        const Ref<AutoplayRun> run(AutoplayRun::Begin(options));
        bool wallSeen = false;
        constexpr int kFrameLimit = 60 * 60 * 5;
        for (int frame = 0; frame < kFrameLimit && !Application::quitRequested(); ++frame) {
            const GameManager* controller = GameManager::Instance.get();
            GalleryMoment* moment = controller != nullptr && controller->_UIManager
                                        ? controller->_UIManager->_GalleryMoment.get()
                                        : nullptr;
            if (moment != nullptr) {
                moment->_WaitSeconds = std::numeric_limits<float>::infinity();
                wallSeen = wallSeen || moment->gameObject()->activeSelf();
            }
            PlayerLoop::RunFrame();
        }
        EXPECT_TRUE(wallSeen);
        ASSERT_TRUE(run);
        EXPECT_TRUE(run->finished());
        const std::optional<SavedData> saved = ReadSavedFile(folder);
        ASSERT_TRUE(saved.has_value());
        EXPECT_EQ(saved->_CurrentLevel, 2) << "the tap on the wall led to level 2";
        game.Stop();
    }
    fs::remove_all(folder);
}

}  // namespace
