#pragma once

#include "engine/core/mono_behaviour.h"

using namespace engine;

// Small form of a fired ball's helper, listed by the level controller; the
// full ball replaces it.
class BallHelper : public MonoBehaviour {};
