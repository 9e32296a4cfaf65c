#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <memory>

#include "app/autoplay/autoplay_run.h"
#include "engine/app/application.h"
#include "engine/app/headless_runner.h"
#include "engine/core/debug.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_folder.h"

using namespace engine;

namespace {

namespace fs = std::filesystem;

// The scripted player in the real game scene, headless: it fills level 1
// through the finger alone until the deform button shows.
class AutoplayFillTest : public ::testing::Test {
protected:
    void TearDown() override { fs::remove_all(folder_); }

    // One fresh run of the first level with the player's seed.
    AutoplayLevel PlayFirstLevel(std::uint32_t seed) {
        folder_ = FreshTestFolder("autoplay-fill");
        const auto errors = std::make_shared<LogCapture>(LogType::Error);
        Debug::SetLogHandler(errors);
        Runtime::Reset();
        ApplicationOptions application;
        application.headless = true;
        application.dataDir = folder_.string();
        EXPECT_TRUE(Application::Initialize(application));
        Random::InitState(1);
        AutoplayRun::Options options;
        options.levels = 1;
        options.seed = seed;
        options.print = false;
        const Ref<AutoplayRun> run(AutoplayRun::Begin(options));
        HeadlessRunner::Run(std::numeric_limits<int>::max());
        AutoplayLevel played;
        EXPECT_TRUE(run && run->finished());
        if (run && !run->levels.empty()) played = run->levels.front();
        Application::Shutdown();
        Runtime::Reset();
        Debug::ResetLogHandler();
        EXPECT_TRUE(errors->errors().empty()) << errors->errors().front();
        return played;
    }

    fs::path folder_;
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

}  // namespace
