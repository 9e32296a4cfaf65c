#pragma once

#include <cstdint>

namespace Kestrel {

// The formats the orchestration may create, as a set of flags.
enum class AdType : std::uint8_t { Banner = 1, Interstitial = 2, Rewarded = 4, All = 7 };

constexpr AdType operator&(AdType a, AdType b) {
    return static_cast<AdType>(static_cast<std::uint8_t>(a) & static_cast<std::uint8_t>(b));
}
constexpr AdType operator|(AdType a, AdType b) {
    return static_cast<AdType>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr AdType operator~(AdType a) {
    return static_cast<AdType>(~static_cast<std::uint8_t>(a) &
                               static_cast<std::uint8_t>(AdType::All));
}
constexpr bool HasFlag(AdType set, AdType flag) { return (set & flag) == flag; }

// The creation order of banner (0), interstitial (1) and rewarded (2): each
// value packs the first index at bits 7-8, the second at bits 4-5 and the
// third at bits 1-2, so the settings file stores one number.
enum class AdInitializationOrder : std::uint16_t {
    Inter_Reward_Banner = 161,
    Inter_Banner_Reward = 140,
    Reward_Inter_Banner = 273,
    Reward_Banner_Inter = 266,
    Banner_Inter_Reward = 84,
    Banner_Reward_Inter = 98,
};

// The creation index (0 banner, 1 interstitial, 2 rewarded) at `position`
// 0, 1 or 2 of `order`.
constexpr int CreationIndexAt(AdInitializationOrder order, int position) {
    constexpr int kShifts[] = {7, 4, 1};
    return (static_cast<int>(order) >> kShifts[position]) & 3;
}

}  // namespace Kestrel
