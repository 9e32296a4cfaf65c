#pragma once

#include "services/audio_ads/audio_ad_types.h"

namespace engine {
class Canvas;
class RectTransform;
}  // namespace engine

// A handle to one audio-logo ad unit of the audio-ad SDK: a short audio ad
// with a small tappable logo on screen. The unit loads its ads by itself once
// the SDK is initialised; after an ad has played or been closed it loads the
// next. A handle outlives its unit safely: after Dispose (or a reset of the
// SDK) it answers "not available" and ignores requests.
class AudioLogoAd {
public:
    AudioLogoAd() = default;
    explicit AudioLogoAd(int id) : id_(id) {}

    int id() const { return id_; }
    bool valid() const;

    // Places the logo on the screen: anchor, offset in pixels and size.
    void SetLogo(AudioLogoAnchor anchor, int x, int y, int size);
    // Places the logo on an interface element instead, at its anchor.
    void LinkLogoToRectTransform(AudioLogoAnchor anchor, engine::RectTransform* rectTransform,
                                 engine::Canvas* canvas);

    bool IsAdAvailable() const;
    void ShowAd();
    void CloseAd();
    bool isPlaying() const;
    void Dispose();

private:
    int id_ = 0;
};
