#pragma once

#include "engine/core/mono_behaviour.h"

using namespace engine;

// Small form of the cleaning tool: the reset call of a level restart; the full
// tool replaces it.
class CleanerController : public MonoBehaviour {
public:
    void OnLevelReset() {}
};
