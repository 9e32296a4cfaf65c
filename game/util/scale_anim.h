#pragma once

#include <vector>

#include "engine/core/mono_behaviour.h"
#include "engine/math/vector3.h"
#include "services/tween/sequence.h"

namespace game {

// Scales its object through a list of scales, each over its own time, and
// round again when looping: the pulse of a button that waits to be pressed.
class ScaleAnim : public engine::MonoBehaviour {
public:
    struct ScaleAndTime {
        engine::Vector3 scale = engine::Vector3::one();
        float _Time = 0.5f;
    };

    std::vector<ScaleAndTime> scaleList;
    bool _Loop = true;
    bool _StartOnEnable = true;

    ScaleAnim();
    // A copy has the list and does not hold the original's running scaling.
    ScaleAnim(const ScaleAnim& other)
        : MonoBehaviour(other),
          scaleList(other.scaleList),
          _Loop(other._Loop),
          _StartOnEnable(other._StartOnEnable) {}

    void Start() override;
    // Starts the list from the first scale, replacing a running one.
    void Animate();

private:
    Sequence sequence_;
};

}  // namespace game
