#include <gtest/gtest.h>

#include <SDL2/SDL_keycode.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/debug.h"
#include "engine/core/player_loop.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/input/input_injector.h"
#include "engine/input/sdl_input_translator.h"
#include "tests/support/log_capture.h"

using namespace engine;

namespace {

class InputFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Input::Install();
        Runtime::Reset();
        SdlInputTranslator::Reset();
        log_ = LogCapture::Install();
    }
    void TearDown() override { Debug::ResetLogHandler(); }

    std::shared_ptr<LogCapture> log_;
};

struct KeyEdges {
    bool held;
    bool down;
    bool up;
};

KeyEdges EdgesOf(KeyCode key) {
    return {Input::GetKey(key), Input::GetKeyDown(key), Input::GetKeyUp(key)};
}

using KeysFixture = InputFixture;

TEST_F(KeysFixture, KeyEdgesLastOneFrameEach) {
    struct Case {
        std::string name;
        std::vector<std::vector<bool>> pressesBeforeFrame;
        std::vector<KeyEdges> expected;
    };
    const std::vector<Case> cases = {
        {"press, hold, release",
         {{true}, {}, {false}, {}},
         {{true, true, false}, {true, false, false}, {false, false, true}, {false, false, false}}},
        {"press and release between two frames",
         {{true, false}, {}, {}},
         {{true, true, false}, {false, false, true}, {false, false, false}}},
        {"a repeated press changes nothing",
         {{true}, {true}, {}},
         {{true, true, false}, {true, false, false}, {true, false, false}}},
    };
    for (const Case& c : cases) {
        SetUp();
        for (std::size_t frame = 0; frame < c.expected.size(); ++frame) {
            for (bool pressed : c.pressesBeforeFrame[frame])
                Input::QueueKey(KeyCode::Space, pressed);
            PlayerLoop::RunFrame();
            SCOPED_TRACE(c.name + ", frame " + std::to_string(frame));
            const KeyEdges edges = EdgesOf(KeyCode::Space);
            EXPECT_EQ(edges.held, c.expected[frame].held);
            EXPECT_EQ(edges.down, c.expected[frame].down);
            EXPECT_EQ(edges.up, c.expected[frame].up);
            EXPECT_EQ(Input::anyKeyDown(), c.expected[frame].down);
            EXPECT_FALSE(Input::GetKey(KeyCode::Return));
        }
    }
}

TEST_F(KeysFixture, KeysAndButtonsDoNotHoldEachOtherBack) {
    // Different keys and the pointer change in the same frame; only a second
    // change of the same key waits.
    Input::QueueKey(KeyCode::A, true);
    Input::QueueMouseButton(0, true, {1, 1});
    Input::QueueKey(KeyCode::B, true);
    Input::QueueKey(KeyCode::A, false);
    Input::QueueKey(KeyCode::C, true);
    PlayerLoop::RunFrame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::B));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetKey(KeyCode::C));
    PlayerLoop::RunFrame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::A));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::C));
}

TEST_F(KeysFixture, InjectedKeyPressLastsOneFrame) {
    InputInjector::PressKey(KeyCode::Escape);
    PlayerLoop::RunFrame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    PlayerLoop::RunFrame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_TRUE(InputInjector::idle());
}

TEST_F(KeysFixture, BadEventsAreIgnoredWithOneLineEach) {
    Input::QueueKey(KeyCode::None, true);
    Input::QueueKey(KeyCode::Count, true);
    Input::QueueMouseButton(5, true, {1, 1});
    Input::QueueMouseMove({NAN, 1});
    Input::QueueMouseButton(0, true, {1, INFINITY});
    PlayerLoop::RunFrame();
    EXPECT_EQ(log_->messages().size(), 5u);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::anyKeyDown());
    EXPECT_TRUE(Vector2(Input::mousePosition()) == Vector2(0, 0));
    EXPECT_FALSE(Input::GetMouseButton(-1));
    EXPECT_FALSE(Input::GetKey(KeyCode::Count));
}

// The wheel's notches between two frames add up in the next one and are
// gone the frame after; a turn that is not a number is dropped.
TEST_F(KeysFixture, WheelTurnsCountForOneFrame) {
    struct Case {
        const char* name;
        std::vector<Vector2> turns;
        Vector2 seen;
        std::size_t logLines;
    };
    const Case cases[] = {
        {"one notch up", {{0, 1}}, {0, 1}, 0},
        {"two notches down and one sideways", {{0, -1}, {0, -1}, {1, 0}}, {1, -2}, 0},
        {"not a number", {{NAN, 1}, {0, 1}}, {0, 1}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        for (Vector2 turn : c.turns) Input::QueueScroll(turn);
        PlayerLoop::RunFrame();
        EXPECT_TRUE(Input::mouseScrollDelta() == c.seen);
        PlayerLoop::RunFrame();
        EXPECT_TRUE(Input::mouseScrollDelta() == Vector2(0, 0));
        EXPECT_EQ(log_->messages().size(), c.logLines);
    }
}

using Translation = InputFixture;

TEST_F(Translation, FirstFingerIsTheLeftButtonAndMouseCopiesOfTouchesAreDropped) {
    using Action = SdlInputTranslator::FingerAction;
    SdlInputTranslator::Finger(7, Action::Down, {270, 720});
    SdlInputTranslator::MouseButton(0, true, {270, 720}, true);
    PlayerLoop::RunFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetTouch(0).position == Vector2(270, 720));

    // A second finger neither moves nor ends the first, and neither does
    // SDL's mouse copy of a touch.
    SdlInputTranslator::Finger(8, Action::Down, {50, 50});
    SdlInputTranslator::Finger(8, Action::Move, {60, 60});
    SdlInputTranslator::Finger(8, Action::Up, {60, 60});
    SdlInputTranslator::MouseMove({0, 0}, true);
    SdlInputTranslator::MouseButton(0, false, {0, 0}, true);
    PlayerLoop::RunFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

    SdlInputTranslator::Finger(7, Action::Move, {270, 480});
    PlayerLoop::RunFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_TRUE(Input::GetTouch(0).deltaPosition == Vector2(0, -240));

    SdlInputTranslator::Finger(7, Action::Up, {270, 480});
    PlayerLoop::RunFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);

    // Once the first finger is up, the next one to come down leads.
    SdlInputTranslator::Finger(9, Action::Down, {10, 10});
    PlayerLoop::RunFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
}

TEST_F(Translation, MouseButtonsKeysAndFocus) {
    SdlInputTranslator::MouseButton(1, true, {1, 1}, false);
    SdlInputTranslator::MouseButton(4, true, {1, 1}, false);
    SdlInputTranslator::MouseMove({5, 6}, false);
    SdlInputTranslator::MouseButton(0, true, {5, 5}, false);
    SdlInputTranslator::Key(SDLK_q, true, false);
    SdlInputTranslator::Key(SDLK_LSHIFT, true, false);
    PlayerLoop::RunFrame();
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_TRUE(Vector2(Input::mousePosition()) == Vector2(5, 5));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Q));

    // A held key's repeats are not new presses; losing focus cancels the touch.
    SdlInputTranslator::Key(SDLK_q, true, true);
    SdlInputTranslator::FocusLost();
    PlayerLoop::RunFrame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Q));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_TRUE(log_->empty()) << "dropped events are not errors";
}

TEST_F(Translation, SdlKeycodesMapToKeyCodes) {
    const std::vector<std::pair<SDL_Keycode, KeyCode>> table = {
        {SDLK_a, KeyCode::A},
        {SDLK_z, KeyCode::Z},
        {SDLK_0, KeyCode::Alpha0},
        {SDLK_9, KeyCode::Alpha9},
        {SDLK_F1, KeyCode::F1},
        {SDLK_F12, KeyCode::F12},
        {SDLK_ESCAPE, KeyCode::Escape},
        {SDLK_SPACE, KeyCode::Space},
        {SDLK_RETURN, KeyCode::Return},
        {SDLK_KP_ENTER, KeyCode::Return},
        {SDLK_BACKSPACE, KeyCode::Backspace},
        {SDLK_TAB, KeyCode::Tab},
        {SDLK_LEFT, KeyCode::LeftArrow},
        {SDLK_RIGHT, KeyCode::RightArrow},
        {SDLK_UP, KeyCode::UpArrow},
        {SDLK_DOWN, KeyCode::DownArrow},
        {SDLK_LSHIFT, KeyCode::None},
        {SDLK_F13, KeyCode::None},
    };
    for (const auto& [sdl, key] : table)
        EXPECT_EQ(SdlInputTranslator::KeyFromSdl(sdl), key) << "SDL keycode " << sdl;
}

}  // namespace
