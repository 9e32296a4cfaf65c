#pragma once

#include "engine/core/mono_behaviour.h"

using namespace engine;

// Small form of the suction: the reset call of a level restart; the full
// tool replaces it.
class SuctionController : public MonoBehaviour {
public:
    void OnLevelReset() {}
};
