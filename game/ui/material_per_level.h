#pragma once

#include "engine/core/mono_behaviour.h"

using namespace engine;

// Small form of the per-level theming of the level's materials: the catalogue's
// call at each level start; the full theming component replaces it.
class MaterialPerLevel : public MonoBehaviour {
public:
    void SetUI() {}
};
