#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <memory>
#include <optional>

#include "app/autoplay/autoplay_run.h"
#include "engine/app/headless_runner.h"
#include "engine/app/player_prefs.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/level_flow/game_manager.h"
#include "game/level_flow/level_manager.h"
#include "game/persistence/data_strings.h"
#include "tests/game/saved_file.h"
#include "tests/support/headless_game.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_folder.h"

using namespace engine;
using namespace game;

namespace {

namespace fs = std::filesystem;

// The scripted player in the real game scene, headless, from a fresh data
// folder: before level 1 it opens the shop with the Shapes button and taps
// the cube, then plays the level through to the map.
TEST(AutoplayShapeTest, ALevelPouredWithCubesEndsWithTwoStarsAndTheCubeKept) {
    const fs::path folder = FreshTestFolder("autoplay-shape");
    {
        const auto errors = std::make_shared<LogCapture>(LogType::Error);
        Debug::SetLogHandler(errors);
        HeadlessGame game(folder);
        ASSERT_TRUE(game.started());
        AutoplayRun::Options options;
        options.levels = 1;
        options.print = false;
        options.shapeEntry = 1;
        const Ref<AutoplayRun> run(AutoplayRun::Begin(options));
        HeadlessRunner::Run(std::numeric_limits<int>::max());
        ASSERT_TRUE(run);
        EXPECT_FALSE(run->shapeMissing);
        ASSERT_TRUE(run->finished());
        ASSERT_EQ(run->levels.size(), 1u);
        EXPECT_GE(run->levels.front().stars, 2);
        // The next level, a scene of its own, pours cubes too: the run ends
        // at the map, and the level started from there takes the cube.
        const GameManager* controller = GameManager::Instance.get();
        ASSERT_NE(controller, nullptr);
        ASSERT_NE(LevelManager::Instance.get(), nullptr);
        LevelManager::Instance->SetLevelAndStartGame(2, false, false);
        ASSERT_TRUE(controller->_FillPrefab);
        EXPECT_EQ(controller->_FillPrefab->gameObject()->name, "Ball_Cube");
        EXPECT_EQ(PlayerPrefs::GetInt(DataStrings::_SelectedFillPrefab), 1);
        const std::optional<SavedData> saved = ReadSavedFile(folder);
        ASSERT_TRUE(saved.has_value());
        EXPECT_EQ(saved->_SelectedPrefab, 1);
        game.Stop();
        Debug::ResetLogHandler();
        EXPECT_TRUE(errors->errors().empty()) << errors->errors().front();
    }
    fs::remove_all(folder);
}

}  // namespace
