#pragma once

#include <cstdint>
#include <string>

// Whether a rewarded video pays its reward as soon as it has been watched to
// the end or only once the player has closed it: real networks do both, and
// the game must cope with either order.
enum class RewardTiming { BeforeHidden, AfterHidden };

// How the simulated ad network behaves. Every random choice comes from the
// simulator's own generator seeded with `seed`, so a run repeats exactly.
// The built-in resource "AdSimulation" (type "AdSimulation") sets it for the
// game; tests set their own.
struct AdSimulation {
    static constexpr const char* kResourceType = "AdSimulation";

    float initializeSeconds = 0.5f;
    float loadSeconds = 1.0f;
    float fillRate = 1.0f;             // chance that a load finds an ad, 0..1
    float displayFailureRate = 0.0f;   // chance that a ready ad cannot be shown, 0..1
    float interstitialSeconds = 5.0f;  // until the close control appears
    float rewardedSeconds = 15.0f;     // to watch for the reward
    float autoCloseSeconds = -1.0f;    // closes by itself this long after the countdown; < 0: never
    // Closes by itself this long after it appeared, countdown or not, as
    // when a player leaves an ad early; < 0: never.
    float earlyCloseSeconds = -1.0f;
    float bannerRetrySeconds = 10.0f;  // a banner that found no ad tries again
    RewardTiming rewardTiming = RewardTiming::BeforeHidden;
    std::uint32_t seed = 1;
    std::string networkName = "Simulated Network";
    std::string countryCode = "ZZ";
    std::string rewardLabel = "coins";
    int rewardAmount = 1;
    double interstitialRevenue = 0.012;
    double rewardedRevenue = 0.025;
    double bannerRevenue = 0.0008;

    template <class V>
    void Fields(V& v) {
        v("initializeSeconds", initializeSeconds);
        v("loadSeconds", loadSeconds);
        v("fillRate", fillRate);
        v("displayFailureRate", displayFailureRate);
        v("interstitialSeconds", interstitialSeconds);
        v("rewardedSeconds", rewardedSeconds);
        v("autoCloseSeconds", autoCloseSeconds);
        v("earlyCloseSeconds", earlyCloseSeconds);
        v("bannerRetrySeconds", bannerRetrySeconds);
        v("rewardTiming", rewardTiming);
        v("seed", seed);
        v("networkName", networkName);
        v("countryCode", countryCode);
        v("rewardLabel", rewardLabel);
        v("rewardAmount", rewardAmount);
        v("interstitialRevenue", interstitialRevenue);
        v("rewardedRevenue", rewardedRevenue);
        v("bannerRevenue", bannerRevenue);
    }
};
