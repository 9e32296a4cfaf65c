#pragma once

#include <random>
#include <string_view>

// Tests and headless runs tune a simulated SDK (fill rates, delays) through
// its settings; these helpers check the settings and draw its outcomes.

// The longest delay a simulation accepts: a day.
inline constexpr float kLongestSimulatedDelay = 24.0f * 3600.0f;

// `value` clamped to low..high; a value outside gets one warning line that
// names the SDK (`tag`, as "[AdMediation]") and the setting.
float ClampedSetting(std::string_view tag, std::string_view name, float value, float low,
                     float high);

// True with probability `rate`, drawn from a simulation's own seeded stream
// so that its successes and failures repeat from run to run.
bool SimulatedChance(std::mt19937& random, float rate);
