#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/player_loop.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/input/input_injector.h"

using namespace engine;

namespace {

struct RawInput {
    enum class Kind { Press, Release, Move, Cancel };
    Kind kind;
    Vector2 position;
};

RawInput Press(float x, float y) { return {RawInput::Kind::Press, {x, y}}; }
RawInput Release(float x, float y) { return {RawInput::Kind::Release, {x, y}}; }
RawInput Move(float x, float y) { return {RawInput::Kind::Move, {x, y}}; }
RawInput Cancel() { return {RawInput::Kind::Cancel, {}}; }

void Queue(const RawInput& input) {
    switch (input.kind) {
        case RawInput::Kind::Press:
            Input::QueueMouseButton(0, true, input.position);
            break;
        case RawInput::Kind::Release:
            Input::QueueMouseButton(0, false, input.position);
            break;
        case RawInput::Kind::Move:
            Input::QueueMouseMove(input.position);
            break;
        case RawInput::Kind::Cancel:
            Input::QueueCancel();
            break;
    }
}

// What the game reads in one frame; `phase`, `position` and `delta` only
// matter when there is a touch.
struct Expected {
    int touchCount = 0;
    TouchPhase phase = TouchPhase::Began;
    Vector2 position;
    Vector2 delta;
    bool held = false;
    bool down = false;
    bool up = false;
};

Expected NoTouch() { return {}; }
Expected Touching(TouchPhase phase, Vector2 position, Vector2 delta = {}) {
    const bool lifted = phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
    return {1, phase, position, delta, !lifted, phase == TouchPhase::Began, lifted};
}

struct Frame {
    std::vector<RawInput> queuedBefore;
    Expected expected;
};

struct TouchScript {
    std::string name;
    std::vector<Frame> frames;
};

class TouchPhases : public ::testing::Test {
protected:
    void SetUp() override {
        Input::Install();
        Runtime::Reset();
    }
};

void ExpectFrame(const Expected& want, const std::string& where) {
    SCOPED_TRACE(where);
    ASSERT_EQ(Input::touchCount(), want.touchCount);
    EXPECT_EQ(Input::GetMouseButton(0), want.held);
    EXPECT_EQ(Input::GetMouseButtonDown(0), want.down);
    EXPECT_EQ(Input::GetMouseButtonUp(0), want.up);
    if (want.touchCount == 0) return;
    const Touch touch = Input::GetTouch(0);
    EXPECT_EQ(touch.phase, want.phase);
    EXPECT_EQ(touch.fingerId, 0);
    EXPECT_TRUE(touch.position == want.position)
        << "position " << touch.position.x << "," << touch.position.y;
    EXPECT_TRUE(touch.deltaPosition == want.delta)
        << "delta " << touch.deltaPosition.x << "," << touch.deltaPosition.y;
    EXPECT_TRUE(Vector2(Input::mousePosition()) == want.position);
}

TEST_F(TouchPhases, MouseScriptsBecomeTouchPhases) {
    using P = TouchPhase;
    const std::vector<TouchScript> scripts = {
        {"tap over two frames",
         {{{Press(100, 200)}, Touching(P::Began, {100, 200})},
          {{Release(100, 200)}, Touching(P::Ended, {100, 200})},
          {{}, NoTouch()}}},
        {"hold without moving",
         {{{Press(50, 60)}, Touching(P::Began, {50, 60})},
          {{}, Touching(P::Stationary, {50, 60})},
          {{}, Touching(P::Stationary, {50, 60})},
          {{Release(50, 60)}, Touching(P::Ended, {50, 60})},
          {{}, NoTouch()}}},
        {"drag, pause, release",
         {{{Press(10, 10)}, Touching(P::Began, {10, 10})},
          {{Move(20, 10)}, Touching(P::Moved, {20, 10}, {10, 0})},
          {{Move(30, 20), Move(40, 30)}, Touching(P::Moved, {40, 30}, {20, 20})},
          {{}, Touching(P::Stationary, {40, 30})},
          {{Release(40, 30)}, Touching(P::Ended, {40, 30})},
          {{}, NoTouch()}}},
        {"release away from the last move",
         {{{Press(0, 0)}, Touching(P::Began, {0, 0})},
          {{Release(30, 0)}, Touching(P::Ended, {30, 0}, {30, 0})}}},
        {"cancel while dragging; the later release ends nothing",
         {{{Press(5, 5)}, Touching(P::Began, {5, 5})},
          {{Move(8, 5)}, Touching(P::Moved, {8, 5}, {3, 0})},
          {{Cancel()}, Touching(P::Canceled, {8, 5})},
          {{Release(8, 5)}, NoTouch()},
          {{}, NoTouch()}}},
        {"press and release between two frames",
         {{{Press(70, 80), Release(70, 80)}, Touching(P::Began, {70, 80})},
          {{}, Touching(P::Ended, {70, 80})},
          {{}, NoTouch()}}},
        {"two quick taps between two frames",
         {{{Press(1, 1), Release(1, 1), Press(2, 2), Release(2, 2)}, Touching(P::Began, {1, 1})},
          {{}, Touching(P::Ended, {1, 1})},
          {{}, Touching(P::Began, {2, 2})},
          {{}, Touching(P::Ended, {2, 2})},
          {{}, NoTouch()}}},
        {"press and cancel between two frames",
         {{{Press(9, 9), Cancel()}, Touching(P::Began, {9, 9})},
          {{}, Touching(P::Canceled, {9, 9})},
          {{}, NoTouch()}}},
        {"moving without a press gives no touch",
         {{{Move(5, 5)}, NoTouch()}, {{Move(6, 7), Cancel()}, NoTouch()}}},
    };
    for (const TouchScript& script : scripts) {
        SetUp();
        for (std::size_t i = 0; i < script.frames.size(); ++i) {
            for (const RawInput& input : script.frames[i].queuedBefore) Queue(input);
            PlayerLoop::RunFrame();
            ExpectFrame(script.frames[i].expected, script.name + ", frame " + std::to_string(i));
        }
    }
}

TEST_F(TouchPhases, PointerFollowsMovesWithoutAPress) {
    Input::QueueMouseMove({12, 34});
    PlayerLoop::RunFrame();
    EXPECT_TRUE(Vector2(Input::mousePosition()) == Vector2(12, 34));
    EXPECT_EQ(Input::mousePosition().z, 0.0f);
}

TEST_F(TouchPhases, TouchDeltaTimeIsTheTimeSinceItLastChanged) {
    Input::QueueMouseButton(0, true, {0, 0});
    PlayerLoop::RunFrames(3);
    Input::QueueMouseMove({4, 0});
    PlayerLoop::RunFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_NEAR(Input::GetTouch(0).deltaTime, 3.0f / 60.0f, 1e-4f);
    Input::QueueMouseMove({8, 0});
    PlayerLoop::RunFrame();
    EXPECT_NEAR(Input::GetTouch(0).deltaTime, 1.0f / 60.0f, 1e-4f);
}

TEST_F(TouchPhases, ResetForgetsTheTouchAndTheQueue) {
    Input::QueueMouseButton(0, true, {1, 1});
    PlayerLoop::RunFrame();
    Input::QueueMouseButton(0, false, {1, 1});
    Runtime::Reset();
    PlayerLoop::RunFrame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

TEST_F(TouchPhases, OtherButtonsDoNotTouch) {
    Input::QueueMouseButton(1, true, {3, 3});
    Input::QueueMouseButton(2, true, {3, 3});
    PlayerLoop::RunFrame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::GetMouseButtonDown(2));
    EXPECT_TRUE(Input::anyKeyDown());
    PlayerLoop::RunFrame();
    EXPECT_TRUE(Input::GetMouseButton(1));
    EXPECT_FALSE(Input::GetMouseButtonDown(1));
    EXPECT_FALSE(Input::anyKeyDown());
}

// The autoplay player's view: a scripted drag, frame by frame.
TEST_F(TouchPhases, InjectedDragPlaysOneStepPerFrame) {
    InputInjector::Drag({100, 100}, {100, 300}, 4);
    EXPECT_EQ(InputInjector::pendingFrames(), 6);
    std::vector<TouchPhase> phases;
    std::vector<float> heights;
    while (!InputInjector::idle()) {
        PlayerLoop::RunFrame();
        phases.push_back(Input::GetTouch(0).phase);
        heights.push_back(Input::GetTouch(0).position.y);
    }
    using P = TouchPhase;
    EXPECT_EQ(phases, (std::vector<P>{P::Began, P::Moved, P::Moved, P::Moved, P::Moved, P::Ended}));
    EXPECT_EQ(heights, (std::vector<float>{100, 150, 200, 250, 300, 300}));
    PlayerLoop::RunFrame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(TouchPhases, InjectedStepsFollowEachOther) {
    InputInjector::Tap({10, 10});
    InputInjector::Wait(2);
    InputInjector::Press({20, 20});
    InputInjector::MoveTo({40, 20}, 2);
    InputInjector::Cancel();
    using P = TouchPhase;
    const std::vector<std::optional<P>> expected{P::Began, P::Ended, std::nullopt, std::nullopt,
                                                 P::Began, P::Moved, P::Moved,     P::Canceled};
    for (std::size_t frame = 0; frame < expected.size(); ++frame) {
        PlayerLoop::RunFrame();
        SCOPED_TRACE("frame " + std::to_string(frame));
        ASSERT_EQ(Input::touchCount(), expected[frame] ? 1 : 0);
        if (expected[frame]) {
            EXPECT_EQ(Input::GetTouch(0).phase, *expected[frame]);
        }
    }
    EXPECT_TRUE(Vector2(Input::mousePosition()) == Vector2(40, 20));
}

}  // namespace
