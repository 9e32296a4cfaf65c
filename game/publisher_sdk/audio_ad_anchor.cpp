/*
 * Tries to link the logo at start and, if the audio ad is not ready, tries once more when the SDK
 * reports ready. After a successful first try or that second one, the component destroys itself.
 */
#include "game/publisher_sdk/audio_ad_anchor.h"

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/publisher_sdk/ads_manager.h"
#include "services/audio_ads/audio_ad_sdk.h"

using namespace engine;

namespace Kestrel {

void AudioAdAnchor::Awake() {
    _rt = gameObject()->transformAs<RectTransform>();
    _canvas = gameObject()->GetComponentInParent<Canvas>();
    if (!_canvas) Debug::LogError("[TRELLIS] AudioAdAnchor must be a descendant of a canvas", this);
}

void AudioAdAnchor::Start() {
    if (AdsManager::LinkLogoToRectTransform(_anchor, _rt.get(), _canvas.get())) {
        Destroy(this);
        return;
    }
    Unsubscribe();
    linkHandler_ = AudioAdSdk::OnInitializationFinished().Add([this] { Link(); });
}

// The result is ignored because this is the last attempt.
void AudioAdAnchor::Link() {
    Unsubscribe();
    AdsManager::LinkLogoToRectTransform(_anchor, _rt.get(), _canvas.get());
    Destroy(this);
}

// The handler captures this component, so it must not stay subscribed once the component is
// disabled.
void AudioAdAnchor::OnDisable() { Unsubscribe(); }

void AudioAdAnchor::Unsubscribe() {
    if (linkHandler_ == 0) return;
    AudioAdSdk::OnInitializationFinished().Remove(linkHandler_);
    linkHandler_ = 0;
}

}  // namespace Kestrel
