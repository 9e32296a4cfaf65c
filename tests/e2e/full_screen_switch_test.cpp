#include <gtest/gtest.h>

#include "engine/core/screen.h"
#include "tests/e2e/level_screen_fixture.h"

using namespace engine;

namespace {

// The settings card's "Full screen" row in the real game scene: a tap asks
// for full screen or the window, and the switch shows what the game has,
// however it was changed.
class FullScreenSwitchTest : public LevelScreenTest {
protected:
    void TearDown() override {
        Screen::SetFullScreen(false);
        LevelScreenTest::TearDown();
    }

    static bool ShownOff() {
        return Shown("FullScreenSwitch") != nullptr &&
               Shown("FullScreenSwitch")->Find("OffMark")->gameObject()->activeInHierarchy();
    }
};

TEST_F(FullScreenSwitchTest, TheSwitchAsksForFullScreenAndFollowsTheWindowsKeys) {
    Screen::SetFullScreen(false);
    StartProgram();
    TapOn("SettingsBtn");
    ASSERT_NE(Shown("FullScreenSwitch"), nullptr) << "no full-screen row in the settings card";
    EXPECT_TRUE(ShownOff());

    TapOn("FullScreenSwitch");
    EXPECT_TRUE(Screen::fullScreen());
    EXPECT_FALSE(ShownOff());
    TapOn("FullScreenSwitch");
    EXPECT_FALSE(Screen::fullScreen());
    EXPECT_TRUE(ShownOff());

    // F11 in the window, or the window refusing: the switch follows.
    Screen::SetFullScreen(true);
    PlayerLoop::RunFrame();
    EXPECT_FALSE(ShownOff());
}

}  // namespace
