#pragma once

#include "engine/core/mono_behaviour.h"

namespace game {

// Small form of the suction: the reset call of a level restart; the full
// tool replaces it.
class SuctionController : public engine::MonoBehaviour {
public:
    void OnLevelReset() {}
};

}  // namespace game
