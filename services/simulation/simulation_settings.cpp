#include "services/simulation/simulation_settings.h"

#include <algorithm>
#include <string>

#include "engine/core/debug.h"

using namespace engine;

float ClampedSetting(std::string_view tag, std::string_view name, float value, float low,
                     float high) {
    const float clamped = std::clamp(value, low, high);
    if (clamped != value) {
        Debug::LogWarning(std::string(tag) + " simulation setting " + std::string(name) + " = " +
                          std::to_string(value) + " is out of range; using " +
                          std::to_string(clamped));
    }
    return clamped;
}

bool SimulatedChance(std::mt19937& random, float rate) {
    // The top 24 bits make an exact float in [0, 1).
    const float draw = static_cast<float>(random() >> 8) * (1.0f / 16777216.0f);
    return draw < rate;
}
