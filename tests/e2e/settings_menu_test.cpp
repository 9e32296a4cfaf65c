#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "content/scenes/level_flow_driver.h"
#include "engine/app/application.h"
#include "engine/app/player_prefs.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/player_loop.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/input/input_injector.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/persistence/data_strings.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_folder.h"

using namespace engine;

namespace {

namespace fs = std::filesystem;

// A player on the level screen: the game scene is up and the first level
// started; everything after that is done by touches on what is shown.
class SettingsMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = FreshTestFolder("settings-menu");
        Debug::SetLogHandler(errors_);
    }

    void TearDown() override {
        StopProgram();
        Debug::ResetLogHandler();
        EXPECT_TRUE(errors_->errors().empty()) << errors_->errors().front();
        fs::remove_all(folder_);
    }

    void StartProgram() {
        Runtime::Reset();
        ApplicationOptions application;
        application.dataDir = folder_.string();
        ASSERT_TRUE(Application::Initialize(application));
        Time::SetDeterministic(true);
        LevelFlowDriver::Begin(0);
        PlayerLoop::RunFrames(30);
        ASSERT_NE(Shown("SettingsBtn"), nullptr) << "the level screen has no settings button";
    }

    void StopProgram() {
        Application::Shutdown();
        Runtime::Reset();
    }

    // The element of that name when it is on the screen, else null.
    static RectTransform* Shown(const std::string& name) {
        GameObject* object = GameObject::Find(name);
        if (object == nullptr || !object->activeInHierarchy()) return nullptr;
        return object->transformAs<RectTransform>();
    }

    // A finger's tap on the middle of what the player sees under that name.
    static void TapOn(const std::string& name) {
        Canvas::ForceUpdateCanvases();
        RectTransform* element = Shown(name);
        ASSERT_NE(element, nullptr) << name << " is not on the screen";
        const Rect area = element->worldRect();
        InputInjector::Tap(Vector2(area.x + area.width * 0.5f, area.y + area.height * 0.5f));
        PlayerLoop::RunFrames(3);
    }

    fs::path folder_;
    std::shared_ptr<LogCapture> errors_ = std::make_shared<LogCapture>(LogType::Error);
};

TEST_F(SettingsMenuTest, TheGearOpensTheMenuWhichPausesUntilItIsClosed) {
    StartProgram();
    EXPECT_EQ(Shown("SettingsPanel"), nullptr);
    TapOn("SettingsBtn");
    ASSERT_NE(Shown("SettingsPanel"), nullptr);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    TapOn("CloseBtn");
    EXPECT_EQ(Shown("SettingsPanel"), nullptr);
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(SettingsMenuTest, SwitchedOffSettingsShowTheirMarksAgainAfterARestart) {
    StartProgram();
    TapOn("SettingsBtn");
    struct Case {
        const char* switchName;
        const char* key;
    };
    const Case cases[] = {
        {"MusicSwitch", DataStrings::_MusicVolume},
        {"SoundSwitch", DataStrings::_SFXVolume},
        {"VibrationSwitch", DataStrings::_Vibrations},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.switchName);
        EXPECT_NE(Shown(c.switchName), nullptr);
        TapOn(c.switchName);
        EXPECT_EQ(PlayerPrefs::GetInt(c.key, 1), 0);
    }
    StopProgram();

    StartProgram();
    TapOn("SettingsBtn");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.switchName);
        GameObject* mark =
            GameObject::Find(c.switchName)->transform()->Find("OffMark")->gameObject();
        EXPECT_TRUE(mark->activeSelf()) << "the switch no longer shows that it is off";
        TapOn(c.switchName);
        EXPECT_FALSE(mark->activeSelf());
        EXPECT_EQ(PlayerPrefs::GetInt(c.key, 0), 1);
    }
}

TEST_F(SettingsMenuTest, LinkButtonsHandHttpsAddressesToTheLinkOpener) {
    StartProgram();
    TapOn("SettingsBtn");
    for (const char* button : {"PrivacyBtn", "RateBtn", "SocialBtn"}) {
        SCOPED_TRACE(button);
        const std::size_t before = Application::openedUrls().size();
        TapOn(button);
        ASSERT_EQ(Application::openedUrls().size(), before + 1);
        EXPECT_EQ(Application::openedUrls().back().rfind("https://", 0), 0u);
    }
}

TEST_F(SettingsMenuTest, ResetClearsSettingsAndCoinsAndStartsTheSceneAgain) {
    StartProgram();
    PlayerPrefs::SetInt(DataStrings::_Money, 120);
    TapOn("SettingsBtn");
    TapOn("MusicSwitch");
    TapOn("ResetSettingsBtn");
    PlayerLoop::RunFrames(30);
    EXPECT_FALSE(PlayerPrefs::HasKey(DataStrings::_Money));
    EXPECT_FALSE(PlayerPrefs::HasKey(DataStrings::_MusicVolume));
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(Shown("SettingsPanel"), nullptr);
    ASSERT_NE(Shown("SettingsBtn"), nullptr);
}

}  // namespace
