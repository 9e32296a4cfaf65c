#include "services/social/social_sdk.h"

#include <functional>
#include <memory>

#include "engine/core/debug.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"

namespace {

struct Session {
    SocialSimulation simulation;
    bool initialized = false;
    int activations = 0;
    std::vector<SocialCall> calls;
    // Owns the pending deliveries in the routine scheduler; made on first
    // use so that a reset leaves no object behind.
    std::unique_ptr<Object> dispatcher;
};

Session& S() {
    static Session state;
    static const bool resetHooked = [] {
        Runtime::SetResetHook("social-sdk", [] { state = {}; });
        return true;
    }();
    (void)resetHooked;
    return state;
}

Object* Dispatcher() {
    if (!S().dispatcher) S().dispatcher = std::make_unique<Object>("SocialSdk");
    return S().dispatcher.get();
}

// The real SDK finishes its start-up in the background and calls back on the
// main thread; here the call waits in the engine's routine scheduler.
Routine DeliverAfter(float seconds, std::function<void()> callback) {
    co_await WaitForSecondsRealtime{seconds};
    callback();
}

void Record(const std::string& method) {
    S().calls.push_back({Time::realtimeSinceStartup(), method});
}

}  // namespace

void SocialSdk::SetSimulation(const SocialSimulation& simulation) {
    S().simulation = simulation;
    if (simulation.initializeSeconds < 0.0f) {
        Debug::LogWarning("[SocialSdk] negative initialisation time; using 0");
        S().simulation.initializeSeconds = 0.0f;
    }
}

bool SocialSdk::IsInitialized() { return S().initialized; }

void SocialSdk::Init(std::function<void()> onInitComplete) {
    Record("Init");
    auto finish = [onInitComplete = std::move(onInitComplete)] {
        if (!S().simulation.initializeFails) {
            S().initialized = true;
        } else {
            Debug::LogWarning("[SocialSdk] initialisation failed (simulated)");
        }
        if (onInitComplete) onInitComplete();
    };
    RoutineScheduler::Start(Dispatcher(),
                            DeliverAfter(S().simulation.initializeSeconds, std::move(finish)));
}

void SocialSdk::ActivateApp() {
    Record("ActivateApp");
    if (!S().initialized) {
        Debug::LogError("[SocialSdk] ActivateApp before the SDK was initialised; ignored");
        return;
    }
    ++S().activations;
}

int SocialSdk::activationCount() { return S().activations; }

const std::vector<SocialCall>& SocialSdk::calls() { return S().calls; }
