#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/debug.h"
#include "engine/core/player_loop.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "tests/support/log_capture.h"

using namespace engine;

// A clean runtime in deterministic 1/60 s frames for every test.
class TweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::SetDeterministic(true, 1.0f / 60.0f);
        Runtime::Reset();
        Debug::SetLogHandler(log_);
    }
    void TearDown() override {
        Debug::ResetLogHandler();
        Time::SetDeterministic(true, 1.0f / 60.0f);
        Runtime::Reset();
    }

    static void Frames(int count) { PlayerLoop::RunFrames(count); }
    // The warnings and errors written during the test.
    std::vector<std::string> logLines() const { return log_->messages(); }

private:
    std::shared_ptr<LogCapture> log_ = std::make_shared<LogCapture>(LogType::Warning);
};
