#include "game/monetisation/ad_manager_kestrel.h"

#include <utility>

#include "game/publisher_sdk/ads_manager.h"
#include "game/publisher_sdk/rewarded.h"
#include "services/ads/ad_mediation.h"

using namespace engine;

namespace game {

void ADManagerKestrel::OnEnable() {
    RewardedAdCallbacks& events = AdMediation::rewardedEvents();
    events.OnAdReceivedReward.Add(this, &ADManagerKestrel::OnRewardReceived);
    events.OnAdDisplayFailed.Add(this, &ADManagerKestrel::OnRewardedDisplayFailed);
    events.OnAdHidden.Add(this, &ADManagerKestrel::OnRewardedHidden);
}

void ADManagerKestrel::OnDisable() {
    RewardedAdCallbacks& events = AdMediation::rewardedEvents();
    events.OnAdReceivedReward.Remove(this, &ADManagerKestrel::OnRewardReceived);
    events.OnAdDisplayFailed.Remove(this, &ADManagerKestrel::OnRewardedDisplayFailed);
    events.OnAdHidden.Remove(this, &ADManagerKestrel::OnRewardedHidden);
}

void ADManagerKestrel::ShowInterstitial() {
    ++interstitialRequests;
    Kestrel::AdsManager::ShowInterstitial();
}

const std::string& ADManagerKestrel::RewardedUnit() const {
    const Kestrel::Rewarded* unit = Kestrel::AdsManager::rewarded();
    return unit != nullptr ? unit->adUnitID() : _RewardedAdUnit;
}

bool ADManagerKestrel::ShowRewardedAd(std::function<void()> complete, std::function<void()> fail) {
    // Through the publisher SDK once it has made its rewarded unit (the game
    // is then paused while the video plays); before, or without it, the
    // mediation is asked directly.
    const bool throughSdk = Kestrel::AdsManager::rewarded() != nullptr;
    const bool ready = throughSdk ? Kestrel::AdsManager::IsRewardedReady()
                                  : AdMediation::IsRewardedAdReady(RewardedUnit());
    if (!ready) {
        if (!throughSdk) AdMediation::LoadRewardedAd(RewardedUnit());
        if (fail) fail();
        return false;
    }
    rewardedComplete = std::move(complete);
    rewardedFail = std::move(fail);
    if (throughSdk) {
        // The reward arrives through the mediation's event below, once.
        Kestrel::AdsManager::ShowRewarded([] {});
    } else {
        AdMediation::ShowRewardedAd(RewardedUnit());
    }
    return true;
}

void ADManagerKestrel::OnRewardReceived(const std::string& adUnitId, const AdReward&,
                                        const AdInfo&) {
    if (adUnitId != RewardedUnit()) return;
    // Taken out first, so a reward that arrives twice pays once.
    std::function<void()> complete = std::exchange(rewardedComplete, nullptr);
    rewardedFail = nullptr;
    if (complete) complete();
}

void ADManagerKestrel::OnRewardedDisplayFailed(const std::string& adUnitId, const AdError&,
                                               const AdInfo&) {
    if (adUnitId != RewardedUnit()) return;
    std::function<void()> fail = std::exchange(rewardedFail, nullptr);
    rewardedComplete = nullptr;
    // The publisher SDK's unit loads its next video by itself.
    if (Kestrel::AdsManager::rewarded() == nullptr) AdMediation::LoadRewardedAd(RewardedUnit());
    if (fail) fail();
}

void ADManagerKestrel::OnRewardedHidden(const std::string& adUnitId, const AdInfo&) {
    if (adUnitId != RewardedUnit()) return;
    // Closed before the end: nothing is paid, and the level stays as it was.
    // A reward that is only paid after the close still finds its action.
    if (Kestrel::AdsManager::rewarded() == nullptr) AdMediation::LoadRewardedAd(RewardedUnit());
}

}  // namespace game
