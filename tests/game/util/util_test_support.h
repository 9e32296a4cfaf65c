#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/player_loop.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "game/util/action_registry.h"
#include "tests/support/log_capture.h"

namespace util_test {

constexpr float kFrame = 1.0f / 60.0f;

// What an action did and when: the game time, the frame, and whether the
// frame had already been drawn (a call at the end of the frame).
struct Mark {
    std::string label;
    float time = 0.0f;
    int frame = 0;
    bool afterRender = false;
};

inline int& RenderedFrame() {
    static int frame = -1;
    return frame;
}

// The target of the actions under test: "Recorder.Mark" writes down its label.
class Recorder : public engine::MonoBehaviour {
public:
    std::vector<Mark> marks;

    Recorder() {
        static const bool registered = [] {
            game::ActionRegistry::Register("Recorder.Mark", &Recorder::MarkCall);
            return true;
        }();
        (void)registered;
    }

    void MarkCall(std::string label) {
        marks.push_back({std::move(label), engine::Time::time(), engine::Time::frameCount(),
                         RenderedFrame() == engine::Time::frameCount()});
    }
    std::vector<std::string> labels() const {
        std::vector<std::string> out;
        for (const Mark& mark : marks) out.push_back(mark.label);
        return out;
    }
};

// A clean runtime in 1/60 s frames, a note of the frame being drawn, and the
// warnings of the test.
class UtilTest : public ::testing::Test {
public:
    void SetUp() override {
        engine::Runtime::Reset();
        engine::Time::SetDeterministic(true, kFrame);
        engine::PlayerLoop::SetHook(engine::PlayerLoop::Phase::Render, "util-test-render",
                                    [] { RenderedFrame() = engine::Time::frameCount(); });
        engine::Debug::SetLogHandler(log_);
        recorder_ = engine::GameObject::Create("Recorder")->AddComponent<Recorder>();
    }
    void TearDown() override {
        engine::Debug::ResetLogHandler();
        engine::PlayerLoop::RemoveHook(engine::PlayerLoop::Phase::Render, "util-test-render");
        engine::Runtime::Reset();
        RenderedFrame() = -1;
    }

protected:
    static void Frames(int count) { engine::PlayerLoop::RunFrames(count); }
    // Frames until `seconds` of game time have passed (rounded up).
    static void Seconds(float seconds) {
        if (seconds <= 0.0f) return;
        Frames(static_cast<int>(std::ceil(seconds / kFrame - 1e-3f)));
    }

    std::shared_ptr<LogCapture> log_ = std::make_shared<LogCapture>(engine::LogType::Warning);
    Recorder* recorder_ = nullptr;
};

}  // namespace util_test
