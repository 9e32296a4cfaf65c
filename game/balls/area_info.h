#pragma once

#include "engine/core/mono_behaviour.h"
#include "engine/math/color.h"

using namespace engine;

// Small form of a fill area: its expected colour, its capacity and the reset
// call of a level restart; the full area, which counts balls, replaces it.
class AreaInfo : public MonoBehaviour {
public:
    Color _AreaColorCode = Color::white();
    int _BallCapacity = 0;

    void OnLevelReset() {}
};
