#include "services/social/social_sdk.h"

#include <functional>

#include "engine/core/debug.h"
#include "engine/core/time.h"
#include "services/simulation/resettable_state.h"
#include "services/simulation/sdk_dispatcher.h"

using namespace engine;

namespace {

struct Session {
    SocialSimulation simulation;
    bool initialized = false;
    int activations = 0;
    std::vector<SocialCall> calls;
    SdkDispatcher dispatcher{"SocialSdk"};
};

Session& S() { return ResettableState<Session>("social-sdk"); }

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
    S().dispatcher.Post(S().simulation.initializeSeconds, std::move(finish));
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
