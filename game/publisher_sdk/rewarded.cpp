/*
 * Loads and shows rewarded videos and runs the stored callback when the mediation reports a reward
 * for this unit. Closing and loading again are left to the base class, apart from the reward, so
 * the two reports may come in either order.
 */
#include "game/publisher_sdk/rewarded.h"

#include <utility>

#include "engine/core/debug.h"
#include "services/ads/ad_mediation.h"

using namespace engine;

namespace Kestrel {

Rewarded::Rewarded(const AdSettings& settings) : FullscreenAdType(settings) {
    Debug::Log("[TRELLIS] Createing Rewarded Ad");
    RewardedAdCallbacks& events = AdMediation::rewardedEvents();
    const std::string id = adUnitID();
    ListenToUnit(events, id);
    reward_ = events.OnAdReceivedReward.Add(
        [this, id](const std::string& unit, const AdReward&, const AdInfo&) {
            if (unit == id) OnRewardReceived();
        });
    Load();
}

bool Rewarded::IsReady() { return AdMediation::IsRewardedAdReady(adUnitID()); }

void Rewarded::Load() {
    // Keeps a late call from loading for a disposed unit, and a ready video from being requested
    // again.
    if (disposed_ || IsReady()) return;
    AdMediation::LoadRewardedAd(adUnitID());
}

bool Rewarded::Show() {
    if (!IsReady()) {
        Debug::Log("[TRELLIS] Rewarded ad is not loaded yet");
        Load();
        return false;
    }
    // Must precede the show call, so the game is already paused when the video starts.
    CallOnBeforeShow();
    Debug::Log("[TRELLIS] Show Rewarded");
    AdMediation::ShowRewardedAd(adUnitID());
    return true;
}

void Rewarded::OnRewardReceived() {
    // Taken out first: a reward reported twice pays once.
    std::function<void()> reward = std::exchange(_onRewarded, nullptr);
    // Calling an empty std::function throws, so a report without a stored reward does nothing. As
    // the member is already cleared, the callback may store a new reward.
    if (reward) reward();
}

void Rewarded::Dispose() {
    Debug::Log("[TRELLIS] Disposing Rewarded Ad");
    disposed_ = true;
    CancelRetries();
    RewardedAdCallbacks& events = AdMediation::rewardedEvents();
    StopListeningToUnit(events);
    events.OnAdReceivedReward.Remove(reward_);
}

}  // namespace Kestrel
