#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/scenes/level_flow_driver.h"
#include "engine/app/application.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "game/level_flow/level_detail_script.h"
#include "game/level_flow/level_manager.h"
#include "game/persistence/saved_data.h"
#include "game/tools/paint_save_helper.h"
#include "tests/game/saved_file.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_folder.h"

using namespace engine;
using namespace game;

namespace {

namespace fs = std::filesystem;

// The game's own assets with the second level file broken, as a player who
// edits the files may leave them, and each run a start of the program on
// the same data folder.
class BrokenLevelFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = FreshTestFolder("broken-level");
        fs::copy(MARBLECAST_SOURCE_DIR "/assets", assets(), fs::copy_options::recursive);
        fs::copy_file(apple(), folder_ / "apple.json");
        std::ofstream(apple(), std::ios::trunc) << "{ \"number\": 2, broken";
    }

    void TearDown() override {
        Debug::ResetLogHandler();
        fs::remove_all(folder_);
    }

    void RepairApple() const {
        fs::copy_file(folder_ / "apple.json", apple(), fs::copy_options::overwrite_existing);
    }

    // The run, and what it played last: the level's name and the name its
    // paint is saved under.
    struct Run {
        LevelRunResult result;
        std::string lastName;
        std::string lastPaintParent;
    };

    Run RunProgram(const LevelRunOptions& options) {
        Runtime::Reset();
        ApplicationOptions application;
        application.dataDir = (folder_ / "data").string();
        application.assetsDir = assets().string();
        EXPECT_TRUE(Application::Initialize(application));
        Run run{LevelFlowDriver::Run(options), "", ""};
        if (const LevelManager* catalogue = LevelManager::Instance.get()) {
            if (const LevelDetailScript* level = catalogue->_CurrentLevelInfo.get()) {
                run.lastName = level->_Name;
                const auto* paint =
                    level->gameObject()->GetComponentInChildren<PaintSaveHelper>(true);
                if (paint != nullptr) run.lastPaintParent = paint->_ParentName;
            }
        }
        Application::Shutdown();
        Runtime::Reset();
        return run;
    }

    std::vector<int> Stars() const {
        std::vector<int> stars;
        const std::optional<SavedData> saved = ReadSavedFile(folder_ / "data");
        if (!saved) return stars;
        for (const SavedData::LevelDetails& level : saved->_CompleteLevels) {
            stars.push_back(level._StarsAcquired);
        }
        return stars;
    }

    fs::path assets() const { return folder_ / "assets"; }
    fs::path apple() const { return assets() / "levels" / "02_apple.json"; }
    fs::path folder_;
};

TEST_F(BrokenLevelFileTest, ABrokenFileLeavesAGapAndIsSaidOnceARun) {
    const auto errors = LogCapture::Install(LogType::Error);
    // Levels 1, 3, 4 and 5 are played: four scene loads after the first.
    const Run broken = RunProgram({4, 0});
    EXPECT_TRUE(broken.result.finished);
    EXPECT_EQ(broken.result.levelsCompleted, 4);
    EXPECT_EQ(broken.result.currentLevel, 6);
    EXPECT_EQ(broken.lastName, "Sunny Day");
    EXPECT_EQ(broken.lastPaintParent, "Level_6");
    ASSERT_EQ(errors->errors().size(), 1u);
    EXPECT_NE(errors->errors().front().find("02_apple.json:1: bad JSON"), std::string::npos);

    // The stars of each played level are in its own number's entry; the
    // apple's stays empty.
    const std::vector<int> stars = Stars();
    ASSERT_GE(stars.size(), 6u);
    for (const int played : {1, 3, 4, 5}) {
        SCOPED_TRACE("level " + std::to_string(played));
        EXPECT_GT(stars[static_cast<std::size_t>(played - 1)], 0);
    }
    EXPECT_EQ(stars[1], 0);
    EXPECT_EQ(stars[5], 0);

    // The repaired file is read by the next run and plays as level 2, under
    // its own paint, with nothing earned yet.
    RepairApple();
    const Run repaired = RunProgram({0, 30, 2});
    EXPECT_TRUE(repaired.result.finished);
    EXPECT_EQ(repaired.lastName, "Apple");
    EXPECT_EQ(repaired.lastPaintParent, "Level_2");
    EXPECT_EQ(errors->errors().size(), 1u);
    EXPECT_EQ(Stars(), stars);
}

}  // namespace
