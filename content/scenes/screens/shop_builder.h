#pragma once

#include <vector>

#include "engine/core/ref.h"

class SceneBuilder;
namespace game {
class FillPrefabItem;
class PrefabListManager;
class ShopManager;
class UIManager;
}  // namespace game

namespace engine {
class Button;
class GameObject;
class Transform;
}  // namespace engine

// The fill-item shop: a card over a veil with one tile per fill item (its
// picture, its name, the mark of the one in use) and a close button. The
// card slides in from the right when the Shapes button is pressed and out
// again when it is closed or a shape is chosen.
class ShopBuilder {
public:
    struct Parts {
        game::ShopManager* manager = nullptr;
        // On the panel: fills the tiles' rings in as the card opens and puts
        // the panel away once the card has slid out.
        game::PrefabListManager* list = nullptr;
        engine::Button* closeBtn = nullptr;
        std::vector<game::FillPrefabItem*> entries;
    };

    // One tile per fill item, in the order given.
    static Parts Build(SceneBuilder& scene, engine::Transform* canvas,
                       const std::vector<engine::Ref<engine::GameObject>>& fillItems);
    // The Shapes button opens the shop; choosing a shape presses the
    // display's colour button, which closes it.
    static void Wire(const Parts& shop, engine::Button& shapesBtn, game::UIManager& display);
};
