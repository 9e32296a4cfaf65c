#pragma once

#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

using namespace engine;

// The simulated store's confirm dialog: product, price, Buy and Cancel. It
// sits on its own persistent canvas above the game and shows itself while a
// purchase waits for the player's answer, headless too, so an autoplay
// player can answer it like a person would.
class PurchaseDialog : public MonoBehaviour {
public:
    static PurchaseDialog* Ensure();
    static PurchaseDialog* instance();

    bool shown() const;
    Button* buyButton() const;
    Button* cancelButton() const;
    const Text* productText() const;

    void LateUpdate() override;

private:
    void Build();
    void Refresh();

    Ref<GameObject> panel_;
    Ref<Text> product_;
    Ref<Text> price_;
    Ref<Button> buy_;
    Ref<Button> cancel_;
};
