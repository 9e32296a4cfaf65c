#pragma once

#include "engine/core/mono_behaviour.h"

namespace game {

// Small form of the liquid fill, held by the level controller; the full
// liquid fill replaces it.
class LiquidDropController : public engine::MonoBehaviour {};

}  // namespace game
