#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/debug.h"
#include "engine/core/log_handler.h"
#include "engine/core/player_loop.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"

using namespace engine;

// Keeps the warnings and errors written during a test.
class TweenLog : public LogHandler {
public:
    void LogFormat(LogType type, const Object*, std::string_view message) override {
        if (type != LogType::Log) lines.emplace_back(message);
    }
    std::vector<std::string> lines;
};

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
    const std::vector<std::string>& logLines() const { return log_->lines; }

private:
    std::shared_ptr<TweenLog> log_ = std::make_shared<TweenLog>();
};
