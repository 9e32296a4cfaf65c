#pragma once

#include <cstddef>

#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"
#include "services/audio_ads/audio_ad_types.h"

namespace engine {
class Canvas;
class RectTransform;
}  // namespace engine

namespace Kestrel {

// Put on an interface element, it ties the audio ad's logo to the element's
// rectangle once the audio-ad SDK is ready, then removes itself.
class AudioAdAnchor : public engine::MonoBehaviour {
public:
    AudioLogoAnchor _anchor = AudioLogoAnchor::TopLeft;  // configured in the scene

    void Awake() override;
    void Start() override;
    void OnDisable() override;

private:
    void Link();
    void Unsubscribe();

    engine::Ref<engine::RectTransform> _rt;
    engine::Ref<engine::Canvas> _canvas;
    std::size_t linkHandler_ = 0;
};

}  // namespace Kestrel
