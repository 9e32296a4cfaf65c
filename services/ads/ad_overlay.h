#pragma once

#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

// What the player sees of the simulated ads: a full-screen ad with its
// countdown, a progress bar and a close control, and the banner strip. It
// lives on its own persistent canvas above the game's interface and redraws
// itself from the mediation SDK's state every frame, so headless runs have
// the same objects (an autoplay player can find and press the close control).
class AdOverlay : public engine::MonoBehaviour {
public:
    // The overlay, made on first use.
    static AdOverlay* Ensure();
    static AdOverlay* instance();

    bool fullscreenShown() const;
    bool bannerShown() const;
    engine::Button* closeButton() const;
    engine::RectTransform* bannerRect() const;
    const engine::Text* countdownText() const;

    void LateUpdate() override;

private:
    void Build();
    void BuildFullscreen(engine::RectTransform* root);
    void BuildBanner(engine::RectTransform* root);
    void RefreshFullscreen();
    void RefreshBanner();

    engine::Ref<engine::GameObject> fullscreen_;
    engine::Ref<engine::Text> title_;
    engine::Ref<engine::Text> details_;
    engine::Ref<engine::Text> countdown_;
    engine::Ref<engine::Image> progress_;
    engine::Ref<engine::Button> closeButton_;
    engine::Ref<engine::GameObject> banner_;
    engine::Ref<engine::Text> bannerText_;
};
