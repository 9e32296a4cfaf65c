#pragma once

#include <vector>

#include "engine/core/mono_behaviour.h"
#include "engine/math/vector3.h"
#include "game/util/space.h"
#include "services/tween/tween.h"

using namespace engine;

// Runs its object along `_Positions` and back again, forever: a decoration
// that keeps moving while the player looks at it.
class AnimateObj : public MonoBehaviour {
public:
    ::Space _MoveSpace = ::Space::Local;
    bool _AnimateAtStart = true;
    float _TimeTakenPerStep = 1.0f;
    std::vector<Vector3> _Positions;

    void Start() override;
    void AnimateObject();

private:
    Tween path;
};
