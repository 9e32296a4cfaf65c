#pragma once

#include "engine/core/mono_behaviour.h"

using namespace engine;

// Small form of the breaker, held by the level controller; the full tool
// replaces it.
class BreakerController : public MonoBehaviour {};
