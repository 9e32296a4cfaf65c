#pragma once

#include <vector>

enum class HapticType { Selection, LightImpact, MediumImpact, HeavyImpact };

const char* ToString(HapticType type);

struct HapticRecord {
    float time = 0.0f;
    HapticType type = HapticType::Selection;
    bool rumbled = false;  // a connected game controller played it
};

// The simulated haptics package. Every request is recorded; in a windowed
// run a connected game controller rumbles as a phone would vibrate.
class Haptics {
public:
    static void Play(HapticType type);

    // On in windowed runs and off in headless ones (which then never touch
    // SDL's controller support), unless set.
    static void SetControllerRumbleEnabled(bool enabled);
    static bool controllerRumbleEnabled();

    static const std::vector<HapticRecord>& played();
};
