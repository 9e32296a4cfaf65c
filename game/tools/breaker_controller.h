#pragma once

#include "engine/core/mono_behaviour.h"

namespace game {

// Small form of the breaker, held by the level controller; the full tool
// replaces it.
class BreakerController : public engine::MonoBehaviour {};

}  // namespace game
