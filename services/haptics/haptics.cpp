#include "services/haptics/haptics.h"

#include <optional>

#include "engine/app/application.h"
#include "engine/core/time.h"
#include "services/haptics/controller_rumble.h"
#include "services/simulation/resettable_state.h"

using namespace engine;

namespace {

struct HapticsState {
    std::optional<bool> rumbleEnabled;
    std::deque<HapticRecord> played;
    std::size_t playedCount = 0;
};

HapticsState& State() { return ResettableState<HapticsState>("haptics-sdk"); }

// Lives for the whole run: SDL's controller subsystem is not restarted by a
// reset of the game's state.
ControllerRumble& Rumble() {
    static ControllerRumble rumble;
    return rumble;
}

}  // namespace

const char* ToString(HapticType type) {
    switch (type) {
        case HapticType::Selection:
            return "Selection";
        case HapticType::LightImpact:
            return "LightImpact";
        case HapticType::MediumImpact:
            return "MediumImpact";
        case HapticType::HeavyImpact:
            return "HeavyImpact";
    }
    return "Unknown";
}

void Haptics::Play(HapticType type) {
    HapticsState& state = State();
    const bool rumbled = Haptics::controllerRumbleEnabled() && Rumble().Play(type);
    if (state.played.size() == kKept) state.played.pop_front();
    state.played.push_back({Time::realtimeSinceStartup(), type, rumbled});
    ++state.playedCount;
}

void Haptics::SetControllerRumbleEnabled(bool enabled) { State().rumbleEnabled = enabled; }

bool Haptics::controllerRumbleEnabled() {
    return State().rumbleEnabled.value_or(!Application::isHeadless());
}

const std::deque<HapticRecord>& Haptics::played() { return State().played; }

std::size_t Haptics::playedCount() { return State().playedCount; }
