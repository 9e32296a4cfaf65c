#pragma once

#include <functional>
#include <string>
#include <vector>

struct SocialSimulation {
    float initializeSeconds = 0.3f;
    bool initializeFails = false;
};

struct SocialCall {
    float time = 0.0f;
    std::string method;
};

// The simulated social SDK: initialisation (finishing later, on the main
// thread, from the engine's routine scheduler) and app activation reports.
class SocialSdk {
public:
    static void SetSimulation(const SocialSimulation& simulation);

    static bool IsInitialized();
    // `onInitComplete` runs when initialisation has finished, whether it
    // succeeded or not; IsInitialized tells which.
    static void Init(std::function<void()> onInitComplete);
    // Reports that the app came to the front; needs an initialised SDK.
    static void ActivateApp();
    static int activationCount();

    static const std::vector<SocialCall>& calls();
};
