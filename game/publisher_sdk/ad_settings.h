/*
 * Holds the ad configuration as plain members with defaults, which a visitor can walk by name
 * through Fields. The accessors below the members choose the Android value, and a format counts as
 * configured when its unit ID is not empty. Ad units keep their own copy, so a change made here
 * after a unit exists does not reach that unit.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "game/publisher_sdk/ad_type.h"
#include "game/publisher_sdk/audio_ad_position.h"

namespace Kestrel {

// The ad part of the SDK's settings resource. Every unit reads the Android
// identifiers and keys: the phone build's values are the ones shipped.
struct AdSettings {
    bool initializeOnLoad = true;
    // ShowBanner and HideBanner overwrite this while no banner exists, so a banner created later
    // is built with the latest request.
    bool showBannerOnLoad = false;
    // May hold a number outside the enum after loading; PrepareManager replaces such a value with
    // this default.
    AdInitializationOrder adInitializationOrder = AdInitializationOrder::Banner_Inter_Reward;
    // Real-time seconds waited after each unit that was created; a skipped unit costs no wait.
    float delay = 2.0f;
    float interstitialInterval = 30.0f;
    bool resetTimerOnRewarded = true;
    std::int32_t bannerPosition = 7;
    std::string iOS_IS_AdUnitID;
    std::string iOS_RV_AdUnitID;
    std::string iOS_BN_AdUnitID;
    std::string AOS_IS_AdUnitID;
    std::string AOS_RV_AdUnitID;
    std::string AOS_BN_AdUnitID;
    std::string audioAdAPIKey_Android;
    std::string audioAdAPIKey_iOS;
    std::string storeID;
    // With 2 the audio ad follows the 1st, 3rd and 5th interstitial; zero or less turns the
    // automatic showing off.
    std::int32_t playAudioAdEveryNthInterstitial = 2;
    AudioAdPosition audioAdPosition;
    // When true, the initialisation sequence starts the billboard ads and InitializeBillboardAds
    // refuses a manual start.
    bool initializeBillboardAdsOnAwake = true;
    std::string billboardAdsApiKey_Android;
    std::string billboardAdsApiKey_iOS;
    // Asked at initialisation: true when the player has bought ad removal.
    // Not stored in the resource; the game sets it.
    std::function<bool()> IsNoAds = [] { return false; };

    const std::string& interstitialAdUnitId() const { return AOS_IS_AdUnitID; }
    const std::string& rewardedAdUnitId() const { return AOS_RV_AdUnitID; }
    const std::string& bannerAdUnitId() const { return AOS_BN_AdUnitID; }
    bool HasInterstitialAdUnitID() const { return !AOS_IS_AdUnitID.empty(); }
    bool HadRewardedAdUnitID() const { return !AOS_RV_AdUnitID.empty(); }
    bool HasBannerAdUnitID() const { return !AOS_BN_AdUnitID.empty(); }
    bool hasInterstitial() const { return HasInterstitialAdUnitID(); }
    bool hasRewarded() const { return HadRewardedAdUnitID(); }
    bool hasBanner() const { return HasBannerAdUnitID(); }
    const std::string& audioAdAPIKey() const { return audioAdAPIKey_Android; }
    const std::string& billboardAdsApiKey() const { return billboardAdsApiKey_Android; }

    // Each member is passed by reference, so one walk can serve both reading and filling. A new
    // stored setting needs a line here as well, or the visitor will not see it.
    template <class V>
    void Fields(V& v) {
        v("initializeOnLoad", initializeOnLoad);
        v("showBannerOnLoad", showBannerOnLoad);
        v("adInitializationOrder", adInitializationOrder);
        v("delay", delay);
        v("interstitialInterval", interstitialInterval);
        v("resetTimerOnRewarded", resetTimerOnRewarded);
        v("bannerPosition", bannerPosition);
        v("iOS_IS_AdUnitID", iOS_IS_AdUnitID);
        v("iOS_RV_AdUnitID", iOS_RV_AdUnitID);
        v("iOS_BN_AdUnitID", iOS_BN_AdUnitID);
        v("AOS_IS_AdUnitID", AOS_IS_AdUnitID);
        v("AOS_RV_AdUnitID", AOS_RV_AdUnitID);
        v("AOS_BN_AdUnitID", AOS_BN_AdUnitID);
        v("audioAdAPIKey_Android", audioAdAPIKey_Android);
        v("audioAdAPIKey_iOS", audioAdAPIKey_iOS);
        v("storeID", storeID);
        v("playAudioAdEveryNthInterstitial", playAudioAdEveryNthInterstitial);
        v("audioAdPosition", audioAdPosition);
        v("initializeBillboardAdsOnAwake", initializeBillboardAdsOnAwake);
        v("billboardAdsApiKey_Android", billboardAdsApiKey_Android);
        v("billboardAdsApiKey_iOS", billboardAdsApiKey_iOS);
    }
};

}  // namespace Kestrel
