#pragma once

#include "engine/core/mono_behaviour.h"

namespace engine {
class Transform;
}

using namespace engine;

// Small form of the melt tool: whether it is being dragged, the call a ball
// makes when its mesh disappears, and the reset call of a level restart; the
// full tool, which keeps the list of balls to melt, replaces it.
class DeformerController : public MonoBehaviour {
public:
    bool _Dragging = false;

    void RemoveBallFromList(Transform* /*ball*/) {}
    void OnLevelReset() {}
};
