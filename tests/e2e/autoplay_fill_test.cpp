#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "app/autoplay/autoplay_run.h"
#include "engine/app/headless_runner.h"
#include "engine/core/debug.h"
#include "tests/game/saved_file.h"
#include "tests/support/headless_game.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_folder.h"

using namespace engine;
using namespace game;

namespace {

namespace fs = std::filesystem;

// The scripted player in the real game scene, headless: it fills level 1
// through the finger alone until the deform button shows.
class AutoplayFillTest : public ::testing::Test {
protected:
    void TearDown() override { fs::remove_all(folder_); }

    // One fresh run of the first level with the player's seed.
    AutoplayLevel PlayFirstLevel(std::uint32_t seed) {
        const std::vector<AutoplayLevel> played = Play(1, seed);
        return played.empty() ? AutoplayLevel{} : played.front();
    }

    // One fresh run of the first `levels` levels with the player's seed.
    std::vector<AutoplayLevel> Play(int levels, std::uint32_t seed) {
        folder_ = FreshTestFolder("autoplay-fill");
        const auto errors = std::make_shared<LogCapture>(LogType::Error);
        Debug::SetLogHandler(errors);
        HeadlessGame game(folder_);
        EXPECT_TRUE(game.started());
        AutoplayRun::Options options;
        options.levels = levels;
        options.seed = seed;
        options.print = false;
        const Ref<AutoplayRun> run(AutoplayRun::Begin(options));
        HeadlessRunner::Run(std::numeric_limits<int>::max());
        std::vector<AutoplayLevel> played;
        EXPECT_TRUE(run && run->finished());
        if (run) played = run->levels;
        saved_ = ReadSavedFile(folder_);
        game.Stop();
        Debug::ResetLogHandler();
        EXPECT_TRUE(errors->errors().empty()) << errors->errors().front();
        return played;
    }

    fs::path folder_;
    std::optional<SavedData> saved_;
};

TEST_F(AutoplayFillTest, FillsLevelOneUntilTheDeformButtonAndRepeatsWithTheSameSeed) {
    const AutoplayLevel first = PlayFirstLevel(7);
    EXPECT_TRUE(first.reachedDeform);
    EXPECT_EQ(first.level, 1);
    EXPECT_GE(first.fillPercent, 90);
    EXPECT_GE(first.correctPercent, 90);
    EXPECT_GT(first.frames, 0);

    const AutoplayLevel again = PlayFirstLevel(7);
    EXPECT_EQ(again.fillPercent, first.fillPercent);
    EXPECT_EQ(again.correctPercent, first.correctPercent);
    EXPECT_EQ(again.frames, first.frames);
    EXPECT_DOUBLE_EQ(again.simulatedSeconds, first.simulatedSeconds);
}

// Between levels the player reads the result, taps Continue and the next
// level starts; the first level's stars are kept in the save.
TEST_F(AutoplayFillTest, ContinuesFromTheResultScreenToTheNextLevel) {
    const std::vector<AutoplayLevel> played = Play(2, 7);
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0].level, 1);
    EXPECT_EQ(played[1].level, 2);
    EXPECT_TRUE(played[1].reachedDeform);
    ASSERT_TRUE(saved_.has_value());
    ASSERT_FALSE(saved_->_CompleteLevels.empty());
    EXPECT_GE(saved_->_CompleteLevels[0]._StarsAcquired, 2);
}

}  // namespace
