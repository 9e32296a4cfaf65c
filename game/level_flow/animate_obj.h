#pragma once

#include <vector>

#include "engine/core/mono_behaviour.h"
#include "engine/core/space.h"
#include "engine/math/vector3.h"
#include "services/tween/tween.h"

namespace game {

// Runs its object along `_Positions` and back again, forever: a decoration
// that keeps moving while the player looks at it.
class AnimateObj : public engine::MonoBehaviour {
public:
    engine::Space _MoveSpace = engine::Space::Local;
    bool _AnimateAtStart = true;
    float _TimeTakenPerStep = 1.0f;
    std::vector<engine::Vector3> _Positions;

    void Start() override;
    void AnimateObject();

private:
    Tween path;
};

}  // namespace game
