#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "game/publisher_sdk/fullscreen_ad_type.h"

namespace Kestrel {

// The rewarded-video unit: pays the stored reward once, when the video was
// watched to the end, whether the network says so before or after the close.
class Rewarded : public FullscreenAdType {
public:
    explicit Rewarded(const AdSettings& settings);

    bool IsReady() override;
    bool Show() override;
    void Dispose() override;

    const std::string& adUnitID() const { return _settings.rewardedAdUnitId(); }
    void SetReward(std::function<void()> callback) { _onRewarded = std::move(callback); }
    bool hasReward() const { return static_cast<bool>(_onRewarded); }

protected:
    void Load() override;
    const char* name() const override { return "Rewarded"; }

private:
    void OnRewardReceived();

    std::function<void()> _onRewarded;
    std::size_t reward_ = 0;
};

}  // namespace Kestrel
