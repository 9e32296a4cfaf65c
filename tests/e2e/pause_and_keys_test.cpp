#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/scenes/level_flow_driver.h"
#include "engine/app/application.h"
#include "engine/app/window_runner.h"
#include "engine/audio/audio_listener.h"
#include "engine/core/game_object.h"
#include "engine/core/player_loop.h"
#include "engine/core/runtime.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/input/input_injector.h"
#include "engine/render/clipboard.h"
#include "engine/render/window.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/balls/ball_helper.h"
#include "game/level_flow/game_manager.h"
#include "game/tools/target_controller.h"
#include "tests/e2e/level_screen_fixture.h"
#include "tests/support/gl_context_required.h"

using namespace engine;
using namespace game;

namespace {

constexpr int kFramesPerSecond = 60;

// The level screen of the real scene played with the keyboard: the pause
// keys, the window's focus, the wheel's keys, Space on the cup, and the
// links of the pause menu when no browser opens them.
class PauseAndKeysTest : public LevelScreenTest {
protected:
    void SetUp() override {
        LevelScreenTest::SetUp();
        StartProgram();
    }

    // A key pressed and let go, as a player taps it.
    static void Press(KeyCode key) {
        InputInjector::PressKey(key);
        PlayerLoop::RunFrames(3);
    }

    static void Hold(KeyCode key, bool down) {
        Input::QueueKey(key, down);
        PlayerLoop::RunFrame();
    }

    static Color ShownColour(const std::string& name) {
        return GameObject::Find(name)->GetComponent<Image>()->color;
    }

    static bool Paused() { return Time::timeScale() == 0.0f && AudioListener::pause(); }

    // Where every ball the cup has fired is now.
    static std::vector<Vector3> FiredBalls() {
        std::vector<Vector3> places;
        for (const Ref<BallHelper>& ball : GameManager::Instance->_BallHelperList) {
            if (ball) places.push_back(ball->transform()->position());
        }
        return places;
    }

    // Space held long enough for the cup to tilt (2 s) and pour a while.
    static void PourWithSpace() {
        Hold(KeyCode::Space, true);
        PlayerLoop::RunFrames(3 * kFramesPerSecond);
    }
};

TEST_F(PauseAndKeysTest, EscapeOrPOpensThePauseMenuAndTheNextPressGoesOn) {
    struct Case {
        KeyCode open;
        KeyCode close;
        const char* name;
    };
    const Case cases[] = {
        {KeyCode::Escape, KeyCode::Escape, "Escape, Escape"},
        {KeyCode::P, KeyCode::P, "P, P"},
        {KeyCode::P, KeyCode::Escape, "P, Escape"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Press(c.open);
        ASSERT_NE(Shown("SettingsPanel"), nullptr);
        EXPECT_TRUE(Paused());
        const float time = Time::time();
        const float fixedTime = Time::fixedTime();
        PlayerLoop::RunFrames(kFramesPerSecond);
        EXPECT_EQ(Time::time(), time) << "game time went on under the menu";
        EXPECT_EQ(Time::fixedTime(), fixedTime) << "physics stepped under the menu";

        Press(c.close);
        EXPECT_EQ(Shown("SettingsPanel"), nullptr);
        EXPECT_FALSE(Paused());
        PlayerLoop::RunFrames(6);
        EXPECT_GT(Time::time(), time);
    }
    EXPECT_FALSE(Application::quitRequested()) << "a key quit the game";
}

// The map and the shop lie over the level screen; the menu that Escape
// opens from them lies over them in turn, so its controls take the touches.
TEST_F(PauseAndKeysTest, EscapeOpensTheMenuOverTheMapAndTheShop) {
    for (const char* screen : {"MapPanel", "ShopPanel"}) {
        SCOPED_TRACE(screen);
        Transform* hidden = GameObject::Find("Canvas")->transform()->Find(screen);
        ASSERT_NE(hidden, nullptr);
        GameObject* panel = hidden->gameObject();
        // A screen's backdrop takes every touch on it.
        if (panel->GetComponent<Image>() == nullptr) {
            panel->AddComponent<Image>()->color = Color::white();
        }
        panel->SetActive(true);
        Press(KeyCode::Escape);
        ASSERT_NE(Shown("SettingsPanel"), nullptr);
        TapOn("CloseBtn");
        EXPECT_EQ(Shown("SettingsPanel"), nullptr) << "the close button lies under the screen";
        EXPECT_FALSE(Paused());
        panel->SetActive(false);
    }
}

TEST_F(PauseAndKeysTest, TheNumberKeysAndArrowsChooseColoursAsTheWheelDoes) {
    // Level 1: two colours on the wheel's eight slots.
    struct Case {
        KeyCode key;
        int slot;
    };
    const Case cases[] = {
        {KeyCode::Alpha2, 1},     {KeyCode::Alpha1, 0},    {KeyCode::RightArrow, 1},
        {KeyCode::RightArrow, 0}, {KeyCode::LeftArrow, 1}, {KeyCode::Alpha5, 1},
        {KeyCode::LeftArrow, 0},  {KeyCode::Alpha9, 0},
    };
    ASSERT_NE(ShownColour("Slot0"), ShownColour("Slot1"));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(::testing::Message() << "key " << i);
        Press(cases[i].key);
        const Color slot = ShownColour("Slot" + std::to_string(cases[i].slot));
        EXPECT_EQ(GameManager::Instance->_CurrentColor, slot);
        EXPECT_EQ(ShownColour("Pin"), slot);
        const std::vector<Ref<Transform>>& stock = GameManager::Instance->_SelectedAreaBallList;
        ASSERT_FALSE(stock.empty()) << "the cup was not loaded";
        EXPECT_EQ(stock.front()->gameObject()->GetComponent<BallHelper>()->BallColor(), slot);
    }
}

// Space is a finger held on the cup: the cup tilts for two seconds, then
// pours where it stands until Space is let go.
TEST_F(PauseAndKeysTest, SpaceHoldsTheCupWhereItStandsAndPoursUntilLetGo) {
    Press(KeyCode::Alpha2);
    TargetController* target = GameManager::Instance->_TargetController.get();
    ASSERT_NE(target, nullptr);
    const Vector3 spot = target->transform()->position();

    Hold(KeyCode::Space, true);
    PlayerLoop::RunFrames(kFramesPerSecond);
    EXPECT_TRUE(FiredBalls().empty()) << "the cup poured before it had tilted";
    PlayerLoop::RunFrames(2 * kFramesPerSecond);
    const std::size_t poured = FiredBalls().size();
    EXPECT_GT(poured, 10u);
    EXPECT_EQ(target->transform()->position(), spot) << "the held key moved the cup";

    Hold(KeyCode::Space, false);
    PlayerLoop::RunFrames(kFramesPerSecond);
    EXPECT_EQ(FiredBalls().size(), poured) << "the cup went on pouring after Space was let go";
}

// Paused mid-pour, every ball stays where it is and the pour stops; closed
// again, the balls go on from where they were and a new press of Space pours.
TEST_F(PauseAndKeysTest, APauseHoldsThePourWhereItIsAndTheGameGoesOnFromThere) {
    Press(KeyCode::Alpha2);
    PourWithSpace();
    const std::size_t poured = FiredBalls().size();
    ASSERT_GT(poured, 0u);

    Press(KeyCode::Escape);
    ASSERT_TRUE(Paused());
    const std::vector<Vector3> paused = FiredBalls();
    PlayerLoop::RunFrames(kFramesPerSecond);
    EXPECT_EQ(FiredBalls(), paused) << "balls moved or were fired under the menu";
    Press(KeyCode::Alpha1);
    EXPECT_EQ(GameManager::Instance->_CurrentColor, ShownColour("Slot1"))
        << "a wheel key acted under the menu";

    Press(KeyCode::Escape);
    ASSERT_FALSE(Paused());
    PlayerLoop::RunFrames(kFramesPerSecond);
    const std::vector<Vector3> resumed = FiredBalls();
    EXPECT_EQ(resumed.size(), poured)
        << "the pause let go of the held key: Space must be pressed again";
    EXPECT_NE(resumed, paused) << "the balls in flight did not go on";
    Hold(KeyCode::Space, false);
    PourWithSpace();
    EXPECT_GT(FiredBalls().size(), poured);
    Hold(KeyCode::Space, false);
}

// Losing the window's focus pauses the game and its sound; coming back goes
// on, unless the player had opened the menu: the game then waits behind it.
TEST_F(PauseAndKeysTest, LosingFocusPausesAndFocusBackGoesOnUnlessTheMenuIsOpen) {
    struct Case {
        bool menuOpen;
        const char* name;
    };
    const Case cases[] = {{false, "focus alone"}, {true, "the menu open"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.menuOpen) Press(KeyCode::Escape);
        PlayerLoop::BroadcastApplicationFocus(false);
        PlayerLoop::RunFrame();
        EXPECT_TRUE(Paused());
        const float time = Time::time();
        PlayerLoop::RunFrames(kFramesPerSecond);
        EXPECT_EQ(Time::time(), time);
        EXPECT_EQ(Shown("SettingsPanel") != nullptr, c.menuOpen);

        PlayerLoop::BroadcastApplicationFocus(true);
        PlayerLoop::RunFrames(3);
        EXPECT_EQ(Paused(), c.menuOpen);
        EXPECT_EQ(Shown("SettingsPanel") != nullptr, c.menuOpen);
        if (c.menuOpen) Press(KeyCode::Escape);
        EXPECT_FALSE(Paused());
    }
}

// Where no program opens links, the pause menu's links show their address
// on a card instead: a handler that is not there, and one that starts and
// fails (xdg-open without a browser). One that works shows nothing.
TEST_F(PauseAndKeysTest, ALinkNoHandlerOpensShowsItsAddressOnACard) {
    struct Case {
        const char* name;
        std::string handler;
        bool shown;
    };
    const Case cases[] = {
        {"a handler that is not there", (folder_ / "no-such-opener").string(), true},
        {"a handler that fails", "false", true},
        {"a handler that opens it", "true", false},
    };
    Press(KeyCode::Escape);
    for (const Case& c : cases) {
        Application::SetLinkOpener(c.handler);
        for (const char* button : {"PrivacyBtn", "RateBtn", "SocialBtn"}) {
            SCOPED_TRACE(std::string(c.name) + ", " + button);
            TapOn(button);
            Application::WaitForLinkOpeners();
            PlayerLoop::RunFrames(2);
            ASSERT_EQ(Shown("LinkCard") != nullptr, c.shown);
            EXPECT_TRUE(Paused());
            if (!c.shown) continue;
            const Text* address = GameObject::Find("Address")->GetComponent<Text>();
            EXPECT_EQ(address->text, Application::openedUrls().back());
            TapOn("CloseLinkBtn");
            EXPECT_EQ(Shown("LinkCard"), nullptr);
            EXPECT_NE(Shown("SettingsPanel"), nullptr) << "closing the card closed the menu";
        }
    }

    // Escape steps back a card at a time: the link, then the menu.
    Application::SetLinkOpener("false");
    TapOn("PrivacyBtn");
    Application::WaitForLinkOpeners();
    PlayerLoop::RunFrames(2);
    ASSERT_NE(Shown("LinkCard"), nullptr);
    Press(KeyCode::Escape);
    EXPECT_EQ(Shown("LinkCard"), nullptr);
    EXPECT_NE(Shown("SettingsPanel"), nullptr);
    Press(KeyCode::Escape);
    EXPECT_EQ(Shown("SettingsPanel"), nullptr);
    EXPECT_FALSE(Paused());
}

// In a window, Copy puts the address on the desktop's clipboard and says so.
TEST_F(PauseAndKeysTest, CopyPutsTheShownAddressOnTheClipboard) {
    std::unique_ptr<Window> window = WindowRunner::OpenOffscreen(Screen::width(), Screen::height());
    if (!window) END_TEST_WITHOUT_GL_CONTEXT("no offscreen window");
    Press(KeyCode::Escape);
    Application::SetLinkOpener((folder_ / "no-such-opener").string());
    TapOn("PrivacyBtn");
    ASSERT_NE(Shown("LinkCard"), nullptr);
    const Text* label = GameObject::Find("CopyLinkBtn")->GetComponentInChildren<Text>();
    EXPECT_EQ(label->text, "Copy");
    ASSERT_TRUE(Clipboard::SetText("something else"));
    TapOn("CopyLinkBtn");
    EXPECT_EQ(Clipboard::GetText(), Application::openedUrls().back());
    EXPECT_EQ(label->text, "Copied");
    TapOn("CloseLinkBtn");
    WindowRunner::Close();
}

// The Quit button is there only where a window can close, and quits at once.
TEST_F(PauseAndKeysTest, QuitIsShownInAWindowOnlyAndQuitsWithoutAQuestion) {
    Press(KeyCode::Escape);
    EXPECT_EQ(Shown("QuitBtn"), nullptr) << "a headless run has no window to quit";
    StopProgram();

    Runtime::Reset();
    ApplicationOptions application;
    application.dataDir = folder_.string();
    application.headless = false;
    ASSERT_TRUE(Application::Initialize(application));
    Time::SetDeterministic(true);
    LevelFlowDriver::Begin(0);
    PlayerLoop::RunFrames(30);
    Press(KeyCode::Escape);
    ASSERT_NE(Shown("QuitBtn"), nullptr);
    EXPECT_FALSE(Application::quitRequested());
    TapOn("QuitBtn");
    EXPECT_TRUE(Application::quitRequested());
}

}  // namespace
