#pragma once

#include "services/haptics/haptics.h"

namespace game {

// The game's bridge to the haptics package.
class Util {
public:
    static void Vibrate(HapticType type);
};

}  // namespace game
