#pragma once

#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/util/min_max_float.h"

namespace engine {
class RectTransform;
}  // namespace engine

namespace game {

// Floating hearts: copies of a heart image rise from a random spot, sway,
// grow and fade, a few per second for a short while.
class HeartsAnim : public engine::MonoBehaviour {
public:
    engine::Ref<engine::RectTransform> _Prefab;
    float _ShootRate = 5.0f;
    float _TotalAnimTime = 2.0f;
    float _AliveTime = 1.0f;
    float _FadeTime = 0.3f;
    MinMaxFloat _XPosRange{-200.0f, 200.0f};
    MinMaxFloat _YPosRange{-100.0f, 0.0f};
    MinMaxFloat _Scale{0.6f, 1.0f};
    MinMaxFloat _MoveUpDist{300.0f, 500.0f};

    void Start() override;

private:
    engine::Routine ShootHearts();
    void LaunchHeart();
};

}  // namespace game
