#pragma once

#include "engine/core/mono_behaviour.h"

using namespace engine;

// Small form of the drop cup: the reset call of a level restart; the full
// cup replaces it.
class TargetController : public MonoBehaviour {
public:
    void OnLevelReset() {}
};
