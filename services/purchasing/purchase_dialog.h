#pragma once

#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

// The simulated store's confirm dialog: product, price, Buy and Cancel. It
// sits on its own persistent canvas above the game and shows itself while a
// purchase waits for the player's answer, headless too, so an autoplay
// player can answer it like a person would.
class PurchaseDialog : public engine::MonoBehaviour {
public:
    static PurchaseDialog* Ensure();
    static PurchaseDialog* instance();

    bool shown() const;
    engine::Button* buyButton() const;
    engine::Button* cancelButton() const;
    const engine::Text* productText() const;

    void LateUpdate() override;

private:
    void Build();
    void Refresh();

    engine::Ref<engine::GameObject> panel_;
    engine::Ref<engine::Text> product_;
    engine::Ref<engine::Text> price_;
    engine::Ref<engine::Button> buy_;
    engine::Ref<engine::Button> cancel_;
};
