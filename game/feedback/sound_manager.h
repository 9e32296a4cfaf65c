#pragma once

#include "services/haptics/haptics.h"

// Small form of the sound and vibration component: vibration requests go to
// the haptics package when the player has vibration on; the full component,
// with its sounds and throttling, replaces it.
class SoundManager {
public:
    static void Vibrate(HapticType type);
    static void PlayBallSound() {}
};
