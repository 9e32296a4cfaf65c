#pragma once

#include "engine/core/mono_behaviour.h"

using namespace engine;

// Small form of the melt tool: the reset call of a level restart; the full
// tool replaces it.
class DeformerController : public MonoBehaviour {
public:
    void OnLevelReset() {}
};
