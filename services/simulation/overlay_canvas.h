#pragma once

#include <string>

#include "engine/math/color.h"
#include "engine/math/vector2.h"

namespace engine {
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

// What a simulated SDK shows the player (an ad, a store dialog, a rating
// prompt, an audio ad's logo) sits on a persistent canvas of its own above
// the game's interface, in headless runs too, so that an autoplay player can
// find and press its controls.
class OverlayCanvas {
public:
    // How the overlays stack: a store dialog is modal and covers an ad, an
    // ad covers the rating prompt and the audio logo.
    enum class Layer { AudioLogo = 29900, Ads = 30000, RatePrompt = 30050, Purchase = 30100 };

    // A root object with a canvas drawn at `layer` that survives scene loads.
    static engine::GameObject* Create(const std::string& name, Layer layer);
    // A rectangle spanning `anchorMin`..`anchorMax` of its parent, grown by
    // `size` and moved by `position` from there.
    static engine::RectTransform* AddRect(engine::RectTransform* parent, const std::string& name,
                                          engine::Vector2 anchorMin, engine::Vector2 anchorMax,
                                          engine::Vector2 size, engine::Vector2 position = {});
    // Centred text that lets touches through to what is below it.
    static engine::Text* AddLabel(engine::RectTransform* rect, int fontSize, engine::Color color);
};
