#pragma once

#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/scene_singleton.h"

namespace game {

// Small form of the rating prompt: the level rule's thresholds and the show
// call; the full rate prompt replaces it.
class AppRatingScript : public engine::MonoBehaviour,
                        public engine::SceneSingleton<AppRatingScript> {
public:
    int _FirstShowLevelRequirement = 3;
    int _SubsequentShowLevelRequirement = 2;

    void Awake() override { PublishInstance(); }

    void ShowRatePopup() {}
};

}  // namespace game
