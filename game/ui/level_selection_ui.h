#pragma once

#include "engine/core/mono_behaviour.h"

namespace game {

// Marks the level map's screen: the panel that holds the row of levels.
class LevelSelectionUI : public engine::MonoBehaviour {};

}  // namespace game
