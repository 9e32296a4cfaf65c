#pragma once

#include "services/haptics/haptics.h"

// The game's bridge to the haptics package.
class Util {
public:
    static void Vibrate(HapticType type);
};
