#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/debug.h"
#include "engine/core/object.h"
#include "engine/core/player_loop.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "tests/support/log_capture.h"

using namespace engine;

// Every core test starts from an empty world in deterministic time, with the
// log captured instead of printed.
class CoreFixture : public testing::Test {
protected:
    void SetUp() override {
        Time::SetDeterministic(true);
        Runtime::Reset();
        Random::InitState(1);
        log_ = LogCapture::Install();
    }
    void TearDown() override {
        Runtime::Reset();
        for (PlayerLoop::Phase phase :
             {PlayerLoop::Phase::Input, PlayerLoop::Phase::PhysicsStep, PlayerLoop::Phase::Tweens,
              PlayerLoop::Phase::Render, PlayerLoop::Phase::EndOfFrame}) {
            for (const std::string& name : hookNames_) PlayerLoop::RemoveHook(phase, name);
        }
        Debug::ResetLogHandler();
    }

    // A hook that the fixture removes again after the test.
    void SetHook(PlayerLoop::Phase phase, const std::string& name, std::function<void()> hook) {
        hookNames_.push_back(name);
        PlayerLoop::SetHook(phase, name, std::move(hook));
    }

    LogCapture& log() { return *log_; }

private:
    std::shared_ptr<LogCapture> log_;
    std::vector<std::string> hookNames_;
};
