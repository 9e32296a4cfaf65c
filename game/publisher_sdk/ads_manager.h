#pragma once

#include <functional>
#include <string>

#include "engine/core/event.h"
#include "engine/core/routine.h"
#include "game/publisher_sdk/ad_settings.h"
#include "game/publisher_sdk/ad_type.h"
#include "services/audio_ads/audio_ad_types.h"

namespace engine {
class Camera;
class Canvas;
class RectTransform;
}  // namespace engine

namespace Kestrel {

class AudioAd;
class Banner;
class Interstitial;
class Rewarded;

// The SDK's one entry point for advertising: it creates the units in the
// configured order with a pause after each, and offers the game banner,
// interstitial, rewarded and audio ads and ad removal. Everything runs on
// the main thread; a reset of the runtime forgets every unit.
class AdsManager {
public:
    static engine::Event<>& OnInitialized();
    static engine::Event<>& OnRewardedAdLoaded();
    // Every one of these names the shared pair raised around each
    // full-screen ad, interstitial or rewarded.
    static engine::Event<>& OnBeforeInterstitial();
    static engine::Event<>& OnAfterInterstitial();
    static engine::Event<>& OnBeforeRewarded();
    static engine::Event<>& OnAfterRewarded();

    static std::string& US_PRIVACY_STRING();
    static bool& HAS_USER_CONSENT();

    static void PrepareManager(const AdSettings& settings);
    static void Initialize(AdType activeAdTypes);

    static void ShowBanner();
    static void HideBanner();
    static bool ShowInterstitial();
    static bool IsRewardedReady();
    static bool ShowRewarded(std::function<void()> rewardCallback);

    static bool ShowAudioAd();
    static void HideAudioAd();
    static bool IsAudioAdReady();
    static bool LinkLogoToRectTransform(AudioLogoAnchor position,
                                        engine::RectTransform* rectTransform,
                                        engine::Canvas* canvas);

    static bool InitializeBillboardAds(engine::Camera* camera);
    static void ChangeBillboardAdsCamera(engine::Camera* camera);

    static void DisableAdType(AdType adType);
    static void DisableBanner();
    static void DisableInterstitial();
    static void DisableRewarded();

    // What exists now, for the game's checks and the tests.
    static bool isInitialized();
    static bool isInitializationFinished();
    static AdType activeAdTypes();
    static const AdSettings* settings();
    static Interstitial* interstitial();
    static Rewarded* rewarded();
    static Banner* banner();
    static AudioAd* audioAd();

private:
    static void ContinueInitialization();
    static engine::Routine InitializationSequence();
    static bool RunCreationStep(int step);
    static bool CreateBanner();
    static bool CreateInterstitial();
    static bool CreateRewarded();
    static bool CreateAudioAd();
    static void CreateBillboardAds(engine::Camera* camera);
    static void FinishInitialization();
};

}  // namespace Kestrel
