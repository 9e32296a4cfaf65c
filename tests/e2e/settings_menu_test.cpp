/*
 * Drives the settings menu through taps on named buttons and checks what each leaves behind: the
 * time scale, the stored preferences, the opened addresses and what is on the screen. Each test
 * starts the program and opens the menu from the level screen. The switch test also stops and
 * starts the program between storing the settings and looking at their marks.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/app/application.h"
#include "engine/app/player_prefs.h"
#include "engine/core/game_object.h"
#include "engine/core/player_loop.h"
#include "engine/core/time.h"
#include "game/persistence/data_strings.h"
#include "tests/e2e/level_screen_fixture.h"

using namespace engine;
using namespace game;

namespace {

// The settings menu, opened from the level screen.
class SettingsMenuTest : public LevelScreenTest {
protected:
    // A failed assertion here leaves only this helper; the calling test still runs on.
    void StartProgram() {
        LevelScreenTest::StartProgram();
        ASSERT_NE(Shown("SettingsBtn"), nullptr) << "the level screen has no settings button";
    }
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
        // The fallback is 1, so a key the tap never wrote would read as on and fail; the second
        // loop falls back to 0 for the same reason.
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
        // Asserted, not expected: back() on an empty list is undefined.
        ASSERT_EQ(Application::openedUrls().size(), before + 1);
        // Searching backwards from position 0 can match only at the very start, so 0 means the
        // address begins with https.
        EXPECT_EQ(Application::openedUrls().back().rfind("https://", 0), 0u);
    }
}

TEST_F(SettingsMenuTest, ResetClearsSettingsAndCoinsAndStartsTheSceneAgain) {
    StartProgram();
    // Gives the reset a stored coin count to remove; without it the HasKey check below could pass
    // with nothing cleared.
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
