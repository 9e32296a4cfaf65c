#pragma once

#include "engine/core/mono_behaviour.h"

namespace game {

// Every time its object is shown, it grows into place from a little smaller
// with a soft overshoot, so a card arrives instead of blinking on.
class ScaleInOnShow : public engine::MonoBehaviour {
public:
    float _FromScale = 0.8f;
    float _Time = 0.25f;

    void OnEnable() override;
};

}  // namespace game
