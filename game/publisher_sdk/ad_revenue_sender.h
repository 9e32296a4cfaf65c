#pragma once

#include <cstdint>
#include <string>

struct AdInfo;

namespace Kestrel {

// Passes every ad's revenue on to the attribution SDK and marks the 5th and
// 10th interstitial and rewarded video of the run with an event of its own.
class AdRevenueSender {
public:
    static constexpr const char* kAdPlatform = "SimulatedMediation";

    static void SendAdData(const std::string& adUnitID, const AdInfo& adInfo);
    static std::int32_t IS_COUNT();
    static std::int32_t RV_COUNT();
};

}  // namespace Kestrel
