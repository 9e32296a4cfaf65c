#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "content/scenes/register_scenes.h"
#include "content/scenes/scene_names.h"
#include "engine/app/application.h"
#include "engine/core/debug.h"
#include "engine/core/player_loop.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_manager.h"
#include "game/level_flow/game_manager.h"
#include "game/level_flow/level_manager.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_folder.h"

using namespace engine;
using namespace game;

namespace {

namespace fs = std::filesystem;

// A folder of one's own levels (--assets): the game plays the good files,
// in the order of their numbers, and says one line for each bad one.
TEST(OwnLevels, TheGameSceneBuildsTheGoodFilesAndNamesEachBadOne) {
    const fs::path builtIn = Application::ResolveDataPath("");
    const fs::path folder = FreshTestFolder("own-levels");
    const fs::path assets = folder / "assets";
    fs::create_directories(assets / "levels");
    fs::copy(builtIn / "resources", assets / "resources", fs::copy_options::recursive);
    for (const char* name : {"01_heart.json", "02_apple.json"}) {
        ASSERT_TRUE(fs::exists(builtIn / "levels" / name)) << name;
        fs::copy_file(builtIn / "levels" / name, assets / "levels" / name);
    }
    std::ofstream(assets / "levels" / "03_broken.json") << "{ \"number\": 3,\n \"name\": 4 }\n";

    Runtime::Reset();
    const auto errors = std::make_shared<LogCapture>(LogType::Error);
    Debug::SetLogHandler(errors);
    ApplicationOptions options;
    options.dataDir = (folder / "data").string();
    options.assetsDir = assets.string();
    ASSERT_TRUE(Application::Initialize(options));
    RegisterScenes();
    SceneManager::LoadScene(kGameSceneName);
    PlayerLoop::RunFrames(2);

    ASSERT_NE(LevelManager::Instance.get(), nullptr);
    EXPECT_EQ(LevelManager::Instance->_MaxLevel, 2);
    EXPECT_EQ(GameManager::Instance->_ArtWorkSectionParent->childCount(), 2);
    ASSERT_EQ(errors->errors().size(), 1u);
    EXPECT_NE(errors->errors().front().find("03_broken.json"), std::string::npos)
        << errors->errors().front();

    Application::Shutdown();
    Runtime::Reset();
    Debug::ResetLogHandler();
    fs::remove_all(folder);
}

}  // namespace
