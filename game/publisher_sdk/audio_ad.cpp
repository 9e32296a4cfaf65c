/*
 * Wraps one logo ad of the audio-ad SDK and ties it to the mediation's interstitials. Initialize
 * places the logo, subscribes and starts the SDK; when the SDK reports ready, privacy choices are
 * passed on and pause forwarding begins. From then on the ad is shown on request or from the
 * counter that advances as interstitials close. Dispose undoes the subscriptions and releases the
 * ad.
 */
#include "game/publisher_sdk/audio_ad.h"

#include <string>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "game/publisher_sdk/privacy_flags.h"
#include "services/ads/ad_mediation.h"
#include "services/audio_ads/audio_ad_sdk.h"

using namespace engine;

namespace Kestrel {

void AudioAd::ApplicationLifecycleTracker::OnApplicationPause(bool paused) {
    Debug::Log(std::string("[TRELLIS] Audio ad application paused: ") +
               (paused ? "True" : "False"));
    AudioAdSdk::OnPause(paused);
}

AudioAd::AudioAd(const AdSettings& settings)
    : _settings(settings), _adUnit(AudioAdSdk::CreateAudioLogoAd()) {}

void AudioAd::Initialize() {
    const AudioAdPosition& position = _settings.audioAdPosition;
    if (position.useScreenPositioning) {
        _adUnit.SetLogo(static_cast<AudioLogoAnchor>(position.audioAdLogoAnchor),
                        position.audioAdLogoOffsetX, position.audioAdLogoOffsetY,
                        position.audioAdLogoSize);
    }
    // Subscribed before the SDK is started below, so a completion raised during that call is not
    // missed.
    ready_ = AudioAdSdk::OnInitializationFinished().Add([this] { OnSdkReady(); });
    // This test also protects the modulo in OnInterstitialHidden, which would otherwise divide by
    // zero.
    if (_settings.playAudioAdEveryNthInterstitial > 0) {
        autoShow_ = AdMediation::interstitialEvents().OnAdHidden.Add(
            [this](const std::string&, const AdInfo&) { OnInterstitialHidden(); });
    }
    AudioAdSdk::Initialize(_settings.audioAdAPIKey(), _settings.storeID);
}

// Runs once: it removes its own subscription and zeroes the token, so Dispose has nothing left to
// remove.
void AudioAd::OnSdkReady() {
    AudioAdSdk::OnInitializationFinished().Remove(ready_);
    ready_ = 0;
    AudioAdSdk::dispatcherObject()->AddComponent<ApplicationLifecycleTracker>();
    AudioAdSdk::SetConsent(PrivacyFlags::hasUserConsent());
    // Do-not-sell is the inverse of consent, so a player who has not consented is reported as
    // opted out.
    AudioAdSdk::SetDoNotSell(!PrivacyFlags::hasUserConsent(), PrivacyFlags::usPrivacyString());
    AudioAdSdk::SetChildDirected(false);
}

bool AudioAd::IsReady() {
    if (AudioAdSdk::IsInitialized()) return true;
    Debug::Log("[TRELLIS] Audio ad is not initialized");
    return false;
}

bool AudioAd::Show() {
    const int every = _settings.playAudioAdEveryNthInterstitial;
    if (every > 0) {
        Debug::LogWarning("[TRELLIS] Audio ad is set to show after every " + std::to_string(every) +
                          " interstitials; do you really want to show it by hand?");
    }
    if (!_adUnit.IsAdAvailable()) {
        Debug::Log("[TRELLIS] Audio ad unit is not available yet");
        return false;
    }
    Debug::Log("[TRELLIS] Showing audio ad");
    _adUnit.ShowAd();
    return true;
}

void AudioAd::Hide() {
    Debug::Log("[TRELLIS] Hiding audio ad");
    _adUnit.CloseAd();
}

// The count is tested before it rises. With N = 2, counts 0, 2 and 4 show the ad while 1 and 3
// return early. If no ad is available at count 2, the counter goes back to 2 and the next
// interstitial meets the same test.
void AudioAd::OnInterstitialHidden() {
    const int count = _shownCount++;
    if (count % _settings.playAudioAdEveryNthInterstitial != 0) return;
    if (_adUnit.IsAdAvailable()) {
        _adUnit.ShowAd();
        return;
    }
    Debug::Log("[TRELLIS] Audio ad unit is not available yet");
    // The next interstitial tries again.
    --_shownCount;
}

void AudioAd::LinkLogoToRectTransform(AudioLogoAnchor position, RectTransform* rectTransform,
                                      Canvas* canvas) {
    if (_settings.audioAdPosition.useScreenPositioning) {
        Debug::Log(
            "[TRELLIS] Audio ad logo uses the screen placement of the settings; anchors are not "
            "to be used with it");
        return;
    }
    _adUnit.LinkLogoToRectTransform(position, rectTransform, canvas);
}

// Both handlers capture this object, so they are removed before the ad is released. A token of 0
// means not subscribed, which lets a second call skip the removals.
void AudioAd::Dispose() {
    if (autoShow_ != 0) AdMediation::interstitialEvents().OnAdHidden.Remove(autoShow_);
    if (ready_ != 0) AudioAdSdk::OnInitializationFinished().Remove(ready_);
    autoShow_ = 0;
    ready_ = 0;
    _adUnit.Dispose();
    _adUnit = AudioLogoAd();
}

}  // namespace Kestrel
