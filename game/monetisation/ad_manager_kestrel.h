#pragma once

#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"

using namespace engine;

// Small form of the game-side ad placement: the interstitial request; the
// full placement, which forwards to the ad orchestrator, replaces it.
class ADManagerKestrel : public MonoBehaviour {
public:
    static inline Ref<ADManagerKestrel> Instance;

    void Awake() override {
        if (!Instance) Instance = this;
    }

    void ShowInterstitial() {}
};
