#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/scenes/level_flow_driver.h"
#include "engine/app/application.h"
#include "engine/core/debug.h"
#include "engine/core/runtime.h"
#include "game/level_flow/game_manager.h"
#include "game/persistence/saved_data.h"
#include "tests/game/saved_file.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_folder.h"

using namespace engine;
using namespace game;

namespace {

namespace fs = std::filesystem;

// Each run is a start of the program on the same data folder: the runtime
// begins from nothing, and only the files in the folder carry over.
class LevelProgressRestartTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = FreshTestFolder("restart");
        Debug::SetLogHandler(errors_);
    }

    void TearDown() override {
        Debug::ResetLogHandler();
        EXPECT_TRUE(errors_->errors().empty()) << errors_->errors().front();
        fs::remove_all(folder_);
    }

    LevelRunResult RunProgram(const LevelRunOptions& options) {
        Runtime::Reset();
        ApplicationOptions application;
        application.dataDir = folder_.string();
        EXPECT_TRUE(Application::Initialize(application));
        const LevelRunResult result = LevelFlowDriver::Run(options);
        Application::Shutdown();
        Runtime::Reset();
        return result;
    }

    std::optional<SavedData> SavedFile() const { return ReadSavedFile(folder_); }

    fs::path folder_;
    std::shared_ptr<LogCapture> errors_ = std::make_shared<LogCapture>(LogType::Error);
};

TEST_F(LevelProgressRestartTest, ProgressSurvivesARestart) {
    const LevelRunResult first = RunProgram({3, 0});
    EXPECT_TRUE(first.finished);
    EXPECT_EQ(first.levelsCompleted, 3);
    EXPECT_EQ(first.currentLevel, 4);

    const LevelRunResult second = RunProgram({2, 0});
    EXPECT_TRUE(second.finished);
    EXPECT_EQ(second.levelsCompleted, 2);
    EXPECT_EQ(second.currentLevel, 6);

    const std::optional<SavedData> saved = SavedFile();
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->_CurrentLevel, 6);
    EXPECT_EQ(saved->_LevelsCompleted, 6);
    // The map shown after the last level played level 6's unlock and
    // consumed it.
    EXPECT_EQ(saved->newLevelUnlocked, -1);
    // Every level start came from a level button on the map.
    EXPECT_EQ(saved->_LevelSelectionTutorialCompleted, 5);
    EXPECT_EQ(saved->_CompleteLevels.size(), 100u);
}

TEST_F(LevelProgressRestartTest, PlayingWithoutFinishingKeepsTheLevel) {
    RunProgram({2, 0});
    const LevelRunResult idle = RunProgram({0, 90});
    EXPECT_TRUE(idle.finished);
    EXPECT_EQ(idle.frames.frames, 90);
    EXPECT_EQ(idle.levelsCompleted, 0);
    EXPECT_EQ(idle.currentLevel, 3);
}

TEST_F(LevelProgressRestartTest, ARunOfFramesTooShortToStartALevelStillFinishes) {
    for (int frames : {1, 7}) {
        SCOPED_TRACE(frames);
        const LevelRunResult brief = RunProgram({0, frames});
        EXPECT_TRUE(brief.finished);
        EXPECT_EQ(brief.frames.frames, frames);
    }
}

TEST(LevelFlowDriverBudget, GrowsWithTheLevelsAndStopsAtTheLargestInt) {
    constexpr int kLargest = std::numeric_limits<int>::max();
    EXPECT_LT(LevelFlowDriver::FrameBudget(1), LevelFlowDriver::FrameBudget(2));
    // From here on the budget no longer fits an int.
    EXPECT_EQ(LevelFlowDriver::FrameBudget(17'895'697), kLargest);
    EXPECT_EQ(LevelFlowDriver::FrameBudget(kLargest), kLargest);
}

}  // namespace
