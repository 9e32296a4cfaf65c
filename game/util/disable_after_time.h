#pragma once

#include "engine/core/mono_behaviour.h"

namespace game {

// Hides its own object `_Time` seconds after each time it is shown: a
// notice or an effect that goes by itself.
class DisableAfterTime : public engine::MonoBehaviour {
public:
    float _Time = 1.0f;

    DisableAfterTime();

    void OnEnable() override;
    void DisableNow();
};

}  // namespace game
