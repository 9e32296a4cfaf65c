#pragma once

#include <string>

#include "engine/core/event.h"
#include "game/publisher_sdk/fullscreen_ad_type.h"

struct AdError;
struct AdInfo;

namespace Kestrel {

// The interstitial unit: shows at most once per interval, counted from the
// end of the last interstitial (or rewarded video, when so set) and from the
// start of the program for the first.
class Interstitial : public FullscreenAdType {
public:
    explicit Interstitial(const AdSettings& settings);

    bool IsReady() override;
    bool Show() override;
    void Dispose() override;

    float interval() const { return _settings.interstitialInterval; }
    const std::string& adUnitID() const { return _settings.interstitialAdUnitId(); }
    float lastInterstitialTimestamp() const { return _lastInterstitialTimestamp; }

protected:
    void Load() override;
    const char* name() const override { return "Interstitial"; }

private:
    void RestartTimer();

    float _lastInterstitialTimestamp = 0.0f;
    engine::Event<>::Token hiddenTimer_ = 0;
    engine::Event<>::Token rewardedHiddenTimer_ = 0;
};

}  // namespace Kestrel
