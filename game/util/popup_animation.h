#pragma once

#include "engine/core/mono_behaviour.h"
#include "engine/math/vector3.h"
#include "services/tween/easing.h"

namespace game {

// Grows its object to `newScale` when it first appears: an item that pops
// onto a card instead of blinking on. (ScaleInOnShow in game/ui is the card
// itself, which comes in again every time it is shown.)
class PopupAnimation : public engine::MonoBehaviour {
public:
    engine::Vector3 newScale = engine::Vector3::one();
    float _Time = 0.3f;
    Ease _Ease = Ease::OutBack;

    void Start() override;
};

}  // namespace game
