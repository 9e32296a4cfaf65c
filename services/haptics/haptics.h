#pragma once

#include <cstddef>
#include <deque>

enum class HapticType { Selection, LightImpact, MediumImpact, HeavyImpact };

const char* ToString(HapticType type);

struct HapticRecord {
    float time = 0.0f;
    HapticType type = HapticType::Selection;
    bool rumbled = false;  // a connected game controller played it
};

// The simulated haptics package. Every request is counted and the latest
// ones kept (a level vibrates for each ball it takes, so keeping them all
// would grow the run by some ten kilobytes a level); in a windowed run a
// connected game controller rumbles as a phone would vibrate.
class Haptics {
public:
    static void Play(HapticType type);

    // On in windowed runs and off in headless ones (which then never touch
    // SDL's controller support), unless set.
    static void SetControllerRumbleEnabled(bool enabled);
    static bool controllerRumbleEnabled();

    // The latest requests, oldest first, at most `kKept`.
    static constexpr std::size_t kKept = 256;
    static const std::deque<HapticRecord>& played();
    // Every request since the last reset.
    static std::size_t playedCount();
};
