#pragma once

#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/scene_singleton.h"

using namespace engine;

// Small form of the game-side ad placement: the interstitial request, which
// it counts; the full placement, which forwards to the ad orchestrator,
// replaces it.
class ADManagerKestrel : public MonoBehaviour, public SceneSingleton<ADManagerKestrel> {
public:
    void Awake() override { PublishInstance(); }

    void ShowInterstitial() { ++interstitialRequests; }

    // How often an interstitial was asked for since the scene began.
    int interstitialRequests = 0;
};
