#pragma once

#include <cstddef>

#include "engine/core/mono_behaviour.h"
#include "game/publisher_sdk/ad_settings.h"
#include "services/audio_ads/audio_logo_ad.h"

namespace engine {
class Canvas;
class RectTransform;
}  // namespace engine

namespace Kestrel {

// The audio-ad unit: a short jingle with a tappable logo, shown on request
// and by itself after the 1st, (N+1)th, (2N+1)th ... interstitial.
class AudioAd {
public:
    // Forwards the application's pause and resume to the audio-ad SDK.
    class ApplicationLifecycleTracker : public engine::MonoBehaviour {
    public:
        void OnApplicationPause(bool paused) override;
    };

    explicit AudioAd(const AdSettings& settings);
    AudioAd(const AudioAd&) = delete;
    AudioAd& operator=(const AudioAd&) = delete;

    void Initialize();
    bool IsReady();
    bool Show();
    void Hide();
    void LinkLogoToRectTransform(AudioLogoAnchor position, engine::RectTransform* rectTransform,
                                 engine::Canvas* canvas);
    void Dispose();

    int shownCount() const { return _shownCount; }
    const AudioLogoAd& adUnit() const { return _adUnit; }

private:
    void OnSdkReady();
    void OnInterstitialHidden();

    AdSettings _settings;
    AudioLogoAd _adUnit;
    int _shownCount = 0;
    std::size_t ready_ = 0;
    std::size_t autoShow_ = 0;
};

}  // namespace Kestrel
