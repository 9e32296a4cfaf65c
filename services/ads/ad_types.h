#pragma once

#include <string>

#include "engine/core/event.h"

enum class AdFormat { Interstitial, Rewarded, Banner };

// The format names the mediation SDK puts into its ad descriptions.
const char* ToString(AdFormat format);

// Where a banner sits, in the mediation SDK's order.
enum class BannerPosition {
    TopLeft,
    TopCenter,
    TopRight,
    Centered,
    CenterLeft,
    CenterRight,
    BottomLeft,
    BottomCenter,
    BottomRight
};

bool IsTopPosition(BannerPosition position);

enum class AdErrorCode : int {
    NotInitialized = -1,
    DisplayFailed = -23,
    AdNotReady = -24,
    AnotherAdShowing = -25,
    NoFill = 204,
};

struct AdError {
    AdErrorCode code = AdErrorCode::NoFill;
    std::string message;
};

// The description of one served ad, as every callback carries it.
struct AdInfo {
    std::string adUnitIdentifier;
    std::string adFormat;  // "INTER", "REWARDED" or "BANNER"
    std::string networkName;
    std::string placement;
    double revenue = 0.0;  // US dollars
};

struct AdReward {
    std::string label;
    int amount = 0;
};

struct SdkConfiguration {
    bool isSuccessfullyInitialized = false;
    std::string countryCode;
};

// The global callbacks of one ad format; each carries the ad unit id first.
struct AdCallbacks {
    engine::Event<const std::string&, const AdInfo&> OnAdLoaded;
    engine::Event<const std::string&, const AdError&> OnAdLoadFailed;
    engine::Event<const std::string&, const AdInfo&> OnAdDisplayed;
    engine::Event<const std::string&, const AdError&, const AdInfo&> OnAdDisplayFailed;
    engine::Event<const std::string&, const AdInfo&> OnAdHidden;
    engine::Event<const std::string&, const AdInfo&> OnAdRevenuePaid;
};

struct RewardedAdCallbacks : AdCallbacks {
    engine::Event<const std::string&, const AdReward&, const AdInfo&> OnAdReceivedReward;
};
