#include <SDL2/SDL_keycode.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/app/player_prefs.h"
#include "engine/app/window_prefs.h"
#include "engine/app/window_runner.h"
#include "engine/core/screen.h"
#include "engine/render/window.h"
#include "tests/engine/app/app_fixture.h"
#include "tests/support/gl_context_required.h"

using namespace engine;

namespace {

// A real window on the display (Xvfb will do), its preferences in the test's
// folder, as the game has them.
class FullScreenTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        Screen::SetFullScreen(false);
        ASSERT_TRUE(PlayerPrefs::Open(folder() / "prefs.json"));
    }

    void TearDown() override {
        window_.reset();
        // Both outlive the window.
        Screen::SetFullScreen(false);
        Screen::SetSize(540, 960);
        AppFixture::TearDown();
    }

    // False when no display answers; the test then ends.
    bool OpenWindow(const WindowOptions& options) {
        std::string whyNot;
        window_ = Window::Open(options, &whyNot);
        if (!window_) why_ = whyNot;
        return window_ != nullptr;
    }

    // The window's events handled and the next frame's full-screen request
    // applied, as the window runner does before each frame.
    void NextFrame() {
        window_->PollEvents();
        WindowRunner::FollowFullScreen(*window_);
        window_->PollEvents();
    }

    static void Press(int sdlKey, bool alt) {
        WindowEvent event;
        event.key = sdlKey;
        event.alt = alt;
        event.type = WindowEvent::Type::KeyDown;
        WindowRunner::ForwardToInput(event);
        event.type = WindowEvent::Type::KeyUp;
        WindowRunner::ForwardToInput(event);
    }

    static int RememberedFullScreen() {
        return PlayerPrefs::GetInt(WindowPrefs::kFullScreenKey, -1);
    }

    std::unique_ptr<Window> window_;
    std::string why_;
};

TEST_F(FullScreenTest, F11AndAltReturnSwitchTheWindowAndThePreferenceKeepsIt) {
    WindowOptions options;
    if (!OpenWindow(options)) END_TEST_WITHOUT_GL_CONTEXT(why_);
    NextFrame();
    ASSERT_FALSE(window_->fullScreen());
    EXPECT_EQ(RememberedFullScreen(), 0);

    struct Step {
        const char* keys;
        int key;
        bool alt;
        bool fullScreen;
    };
    const Step steps[] = {
        {"F11", SDLK_F11, false, true},           {"Return alone", SDLK_RETURN, false, true},
        {"Alt+Return", SDLK_RETURN, true, false}, {"Alt+Return again", SDLK_RETURN, true, true},
        {"F11 again", SDLK_F11, false, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.keys);
        Press(step.key, step.alt);
        EXPECT_EQ(Screen::fullScreen(), step.fullScreen);
        NextFrame();
        EXPECT_EQ(window_->fullScreen(), step.fullScreen);
        EXPECT_EQ(RememberedFullScreen(), step.fullScreen ? 1 : 0);
        // The game draws at the window's new size at once.
        EXPECT_EQ(Screen::width(), window_->width());
        EXPECT_EQ(Screen::height(), window_->height());
        if (step.fullScreen) {
            EXPECT_GT(Screen::width() * Screen::height(), options.width * options.height);
        } else {
            EXPECT_EQ(window_->windowedPlacement().width, options.width);
            EXPECT_EQ(window_->windowedPlacement().height, options.height);
        }
    }
    // The game's own request (the settings switch) takes the same way.
    Screen::SetFullScreen(true);
    NextFrame();
    EXPECT_TRUE(window_->fullScreen());
}

// What one run leaves in the preferences, the next opens with: in full
// screen, and out of it at the same place and size.
TEST_F(FullScreenTest, TheNextStartOpensAsThePlayerLeftTheWindow) {
    const DesktopRect left{100, 50, 600, 700};
    WindowPrefs::RememberPlacement(left);
    WindowPrefs::RememberFullScreen(true);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(folder() / "prefs.json"));

    const WindowOptions options = WindowPrefs::Restore(WindowOptions{});
    EXPECT_TRUE(options.fullScreen);
    ASSERT_TRUE(options.remembered.has_value());
    EXPECT_EQ(*options.remembered, left);
    if (!OpenWindow(options)) END_TEST_WITHOUT_GL_CONTEXT(why_);
    EXPECT_TRUE(window_->fullScreen());
    Screen::SetFullScreen(false);
    NextFrame();
    EXPECT_FALSE(window_->fullScreen());
    EXPECT_EQ(window_->width(), left.width);
    EXPECT_EQ(window_->height(), left.height);
    EXPECT_EQ(window_->windowedPlacement(), left);
}

TEST_F(FullScreenTest, APlaceIsRestoredOnlyWhenAllOfItWasKept) {
    struct Case {
        const char* name;
        const char* missing;
    };
    const Case cases[] = {{"all kept", nullptr},
                          {"no x", WindowPrefs::kXKey},
                          {"no height", WindowPrefs::kHeightKey}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::DeleteAll();
        WindowPrefs::RememberPlacement({10, 20, 600, 700});
        if (c.missing != nullptr) PlayerPrefs::DeleteKey(c.missing);
        const WindowOptions options = WindowPrefs::Restore(WindowOptions{});
        EXPECT_EQ(options.remembered.has_value(), c.missing == nullptr);
        EXPECT_FALSE(options.fullScreen);
    }
}

}  // namespace
