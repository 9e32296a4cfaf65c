#pragma once

#include "engine/core/mono_behaviour.h"

using namespace engine;

// Small form of the product animation's tuning, held by the level
// controller; the finish sequence's full component replaces it.
class AnimationValuesScript : public MonoBehaviour {};
