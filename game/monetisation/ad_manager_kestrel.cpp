#include "game/monetisation/ad_manager_kestrel.h"

#include <utility>

#include "game/publisher_sdk/ads_manager.h"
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

bool ADManagerKestrel::ShowRewardedAd(std::function<void()> complete, std::function<void()> fail) {
    if (!AdMediation::IsRewardedAdReady(_RewardedAdUnit)) {
        AdMediation::LoadRewardedAd(_RewardedAdUnit);
        if (fail) fail();
        return false;
    }
    rewardedComplete = std::move(complete);
    rewardedFail = std::move(fail);
    AdMediation::ShowRewardedAd(_RewardedAdUnit);
    return true;
}

void ADManagerKestrel::OnRewardReceived(const std::string& adUnitId, const AdReward&,
                                        const AdInfo&) {
    if (adUnitId != _RewardedAdUnit) return;
    // Taken out first, so a reward that arrives twice pays once.
    std::function<void()> complete = std::exchange(rewardedComplete, nullptr);
    rewardedFail = nullptr;
    if (complete) complete();
}

void ADManagerKestrel::OnRewardedDisplayFailed(const std::string& adUnitId, const AdError&,
                                               const AdInfo&) {
    if (adUnitId != _RewardedAdUnit) return;
    std::function<void()> fail = std::exchange(rewardedFail, nullptr);
    rewardedComplete = nullptr;
    AdMediation::LoadRewardedAd(_RewardedAdUnit);
    if (fail) fail();
}

void ADManagerKestrel::OnRewardedHidden(const std::string& adUnitId, const AdInfo&) {
    if (adUnitId != _RewardedAdUnit) return;
    // Closed before the end: nothing is paid, and the level stays as it was.
    // A reward that is only paid after the close still finds its action.
    AdMediation::LoadRewardedAd(_RewardedAdUnit);
}

}  // namespace game
