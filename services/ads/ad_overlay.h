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

using namespace engine;

// What the player sees of the simulated ads: a full-screen ad with its
// countdown, a progress bar and a close control, and the banner strip. It
// lives on its own persistent canvas above the game's interface and redraws
// itself from the mediation SDK's state every frame, so headless runs have
// the same objects (an autoplay player can find and press the close control).
class AdOverlay : public MonoBehaviour {
public:
    // The overlay, made on first use.
    static AdOverlay* Ensure();
    static AdOverlay* instance();

    bool fullscreenShown() const;
    bool bannerShown() const;
    Button* closeButton() const;
    RectTransform* bannerRect() const;
    const Text* countdownText() const;

    void LateUpdate() override;

private:
    void Build();
    void BuildFullscreen(RectTransform* root);
    void BuildBanner(RectTransform* root);
    void RefreshFullscreen();
    void RefreshBanner();

    Ref<GameObject> fullscreen_;
    Ref<Text> title_;
    Ref<Text> details_;
    Ref<Text> countdown_;
    Ref<Image> progress_;
    Ref<Button> closeButton_;
    Ref<GameObject> banner_;
    Ref<Text> bannerText_;
};
