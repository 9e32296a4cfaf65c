#pragma once

#include "engine/core/mono_behaviour.h"

using namespace engine;

// Every time its object is shown, it grows into place from a little smaller
// with a soft overshoot, so a card arrives instead of blinking on.
class ScaleInOnShow : public MonoBehaviour {
public:
    float _FromScale = 0.8f;
    float _Time = 0.25f;

    void OnEnable() override;
};
