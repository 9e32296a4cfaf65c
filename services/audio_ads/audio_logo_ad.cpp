#include "services/audio_ads/audio_logo_ad.h"

#include "services/audio_ads/audio_ad_sdk.h"

using namespace engine;

bool AudioLogoAd::valid() const { return AudioAdSdk::UnitExists(id_); }

void AudioLogoAd::SetLogo(AudioLogoAnchor anchor, int x, int y, int size) {
    AudioAdSdk::UnitSetLogo(id_, anchor, x, y, size);
}

void AudioLogoAd::LinkLogoToRectTransform(AudioLogoAnchor anchor, RectTransform* rectTransform,
                                          Canvas* canvas) {
    AudioAdSdk::UnitLinkLogo(id_, anchor, rectTransform, canvas);
}

bool AudioLogoAd::IsAdAvailable() const { return AudioAdSdk::UnitAvailable(id_); }

void AudioLogoAd::ShowAd() { AudioAdSdk::UnitShow(id_); }

void AudioLogoAd::CloseAd() { AudioAdSdk::UnitClose(id_); }

bool AudioLogoAd::isPlaying() const { return AudioAdSdk::UnitPlaying(id_); }

void AudioLogoAd::Dispose() { AudioAdSdk::UnitDispose(id_); }
