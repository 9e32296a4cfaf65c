#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/object.h"

// Where a simulated SDK hands its answers back to the game. The real SDKs
// answer from their own threads and call back on the main thread; here each
// answer waits in the engine's routine scheduler on the realtime clock, so a
// game paused by time scale still receives it, and a runtime reset drops the
// answers still waiting.
class SdkDispatcher {
public:
    explicit SdkDispatcher(std::string name) : name_(std::move(name)) {}

    void Post(float seconds, std::function<void()> callback);

private:
    std::string name_;
    // Made on first use, so that a session rebuilt by a reset leaves no
    // object behind.
    std::unique_ptr<engine::Object> owner_;
};
