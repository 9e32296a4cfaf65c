#pragma once

#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class RectTransform;
}  // namespace engine

// The small logo shown while an audio ad plays, placed where the playing
// unit asks: at a screen anchor with an offset, or at the anchor of a
// linked interface element. Its own persistent canvas sits above the game.
class AudioLogoView : public engine::MonoBehaviour {
public:
    static AudioLogoView* Ensure();
    static AudioLogoView* instance();

    bool shown() const;
    engine::RectTransform* logoRect() const;

    void LateUpdate() override;

private:
    void Build();
    void Refresh();

    engine::Ref<engine::RectTransform> logo_;
};
