#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "content/scenes/register_scenes.h"
#include "content/scenes/scene_names.h"
#include "engine/app/application.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/player_loop.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_manager.h"
#include "engine/ui/text.h"
#include "game/persistence/game_save_helper.h"
#include "services/paint/paint_file.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_folder.h"

using namespace engine;
using namespace game;

namespace {

// The game scene as the program builds it, on a data folder of its own.
class SavingOffNoticeTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::Reset();
        folder_ = FreshTestFolder("saving-off");
        LogCapture::Install(LogType::Error);
    }

    void TearDown() override {
        Debug::ResetLogHandler();
        Runtime::Reset();
        Application::Shutdown();
        std::filesystem::remove_all(folder_);
    }

    std::string NoticeAfterStartUp() {
        ApplicationOptions options;
        options.dataDir = folder_.string();
        EXPECT_TRUE(Application::Initialize(options));
        RegisterScenes();
        SceneManager::LoadScene(kGameSceneName);
        PlayerLoop::RunFrames(2);
        return Notice();
    }

    static std::string Notice() {
        GameObject* notice = GameObject::Find("SavingOffText");
        EXPECT_NE(notice, nullptr);
        const Text* text = notice != nullptr ? notice->GetComponent<Text>() : nullptr;
        return text != nullptr ? text->text : "<no text>";
    }

    std::filesystem::path folder_;
};

TEST_F(SavingOffNoticeTest, TheScreenSaysSoWhenTheSaveCannotBeRead) {
    ASSERT_EQ(::mkfifo((folder_ / "PlayerData.save").c_str(), 0644), 0);
    EXPECT_EQ(NoticeAfterStartUp(), "Progress is not saved: the save file cannot be read");
}

TEST_F(SavingOffNoticeTest, TheScreenSaysSoOnceSomePaintCouldNotBeSaved) {
    std::ofstream(folder_ / "paint") << "in the way";
    EXPECT_EQ(NoticeAfterStartUp(), "");
    // As a finished level saves its areas' paint.
    const std::vector<Color32> pixels(4, Color32{10, 20, 30, 255});
    EXPECT_FALSE(PaintFile::Write(PaintFile::PathFor("Level_1Area_1"), 2, 2, pixels));
    PlayerLoop::RunFrames(1);
    EXPECT_EQ(Notice(), "Paint is not saved: the paint folder cannot be written");
}

TEST_F(SavingOffNoticeTest, TheNoticeIsEmptyWhileSavesWork) { EXPECT_EQ(NoticeAfterStartUp(), ""); }

}  // namespace
