#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "services/ads/ad_simulation.h"
#include "services/ads/ad_types.h"

// One request the game made of the mediation SDK, kept for tests.
struct AdMediationCall {
    float time = 0.0f;
    std::string method;
    std::string adUnitId;
};

// The full-screen ad on screen right now, as the player sees it.
struct ShownAd {
    AdFormat format = AdFormat::Interstitial;
    std::string adUnitId;
    std::string placement;
    float secondsLeft = 0.0f;  // of the countdown
    bool closable = false;     // the close control is offered
    bool rewardEarned = false;
};

// The simulated ad mediation SDK. Ads are addressed by ad unit id; every
// outcome arrives later through the global callbacks, on the main thread,
// from the engine's routine scheduler (never inside the caller's call).
class AdMediation {
public:
    // The global callbacks; a reset of the runtime empties them.
    static engine::Event<const SdkConfiguration&>& OnSdkInitialized();
    static AdCallbacks& interstitialEvents();
    static RewardedAdCallbacks& rewardedEvents();
    static AdCallbacks& bannerEvents();

    static void SetSimulation(const AdSimulation& simulation);
    static const AdSimulation& simulation();

    static void SetSdkKey(const std::string& sdkKey);
    // Raises OnSdkInitialized once the SDK is up (again on a repeated call).
    static void Initialize();
    static bool isInitialized();

    static void SetHasUserConsent(bool consent);
    static bool hasUserConsent();
    static void SetDoNotSell(bool doNotSell);
    static bool doNotSell();

    static void LoadInterstitial(const std::string& adUnitId);
    static bool IsInterstitialReady(const std::string& adUnitId);
    static void ShowInterstitial(const std::string& adUnitId, const std::string& placement = {});

    static void LoadRewardedAd(const std::string& adUnitId);
    static bool IsRewardedAdReady(const std::string& adUnitId);
    static void ShowRewardedAd(const std::string& adUnitId, const std::string& placement = {});

    static void CreateBanner(const std::string& adUnitId, BannerPosition position);
    static void ShowBanner(const std::string& adUnitId);
    static void HideBanner(const std::string& adUnitId);
    static void DestroyBanner(const std::string& adUnitId);
    // A banner strip is on screen: shown and filled.
    static bool isBannerVisible(const std::string& adUnitId);
    static std::optional<BannerPosition> bannerPosition(const std::string& adUnitId);
    static std::vector<std::string> visibleBanners();

    static std::optional<ShownAd> shownAd();
    // The player's close control. An interstitial closes only once its
    // countdown is over; a rewarded video closes at any time but pays only
    // when it was watched to the end. False when nothing could be closed.
    static bool CloseShownAd();

    static const std::vector<AdMediationCall>& calls();
};
