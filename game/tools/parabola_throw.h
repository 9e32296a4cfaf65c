#pragma once

#include "engine/core/mono_behaviour.h"

using namespace engine;

// Small form of the fall of fired balls, held by the level controller; the
// full throw replaces it.
class ParabolaThrow : public MonoBehaviour {};
