#pragma once

#include "engine/core/mono_behaviour.h"

namespace game {

// A small celebration around an awarded star: each time it is shown, its
// children (small sparkle images) fly out from the centre on a ring and fade.
class StarBurst : public engine::MonoBehaviour {
public:
    float _Radius = 150.0f;
    float _Time = 0.55f;

    void OnEnable() override;
};

}  // namespace game
