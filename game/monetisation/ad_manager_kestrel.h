#pragma once

#include <functional>
#include <string>

#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/scene_singleton.h"

struct AdError;
struct AdInfo;
struct AdReward;

namespace game {

// Small form of the game-side ad placement: the interstitial request, which
// it counts and forwards to the publisher SDK, and a rewarded video asked of
// the ad mediation directly; the full placement replaces it.
class ADManagerKestrel : public engine::MonoBehaviour,
                         public engine::SceneSingleton<ADManagerKestrel> {
public:
    std::string _RewardedAdUnit = "RewardedAd";

    void Awake() override { PublishInstance(); }
    void OnEnable() override;
    void OnDisable() override;

    // Counts the request and asks the publisher SDK, which decides whether
    // one is shown now.
    void ShowInterstitial();
    // Shows a rewarded video when one is ready: `complete` runs once it has
    // paid, `fail` when there is none to show or it could not be shown (a
    // new one is then asked for, for the next try). False when it failed
    // at once.
    bool ShowRewardedAd(std::function<void()> complete, std::function<void()> fail);

    // How often an interstitial was asked for since the scene began.
    int interstitialRequests = 0;

private:
    // The publisher SDK's rewarded unit when it has one, else our own.
    const std::string& RewardedUnit() const;
    void OnRewardReceived(const std::string& adUnitId, const AdReward& reward, const AdInfo& info);
    void OnRewardedDisplayFailed(const std::string& adUnitId, const AdError& error,
                                 const AdInfo& info);
    void OnRewardedHidden(const std::string& adUnitId, const AdInfo& info);

    std::function<void()> rewardedComplete;
    std::function<void()> rewardedFail;
};

}  // namespace game
