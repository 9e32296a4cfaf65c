#pragma once

#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/scene_singleton.h"

using namespace engine;

// Small form of the rating prompt: the level rule's thresholds and the show
// call; the full rate prompt replaces it.
class AppRatingScript : public MonoBehaviour, public SceneSingleton<AppRatingScript> {
public:
    int _FirstShowLevelRequirement = 3;
    int _SubsequentShowLevelRequirement = 2;

    void Awake() override { PublishInstance(); }

    void ShowRatePopup() {}
};
