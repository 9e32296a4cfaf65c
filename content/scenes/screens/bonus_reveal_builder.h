#pragma once

#include <memory>
#include <vector>

#include "content/levels/level_blueprint.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Transform;
struct Sprite;
}  // namespace engine

namespace game {
class GameManager;
class UIManager;
}  // namespace game

// The screen that ends a bonus level: a card over a soft veil with the bonus
// picture, its veiled copy behind the part revealed so far, and a Continue
// pill. The pictures are the bonus levels' own, drawn cell for cell.
class BonusRevealBuilder {
public:
    struct Parts {
        engine::GameObject* panel = nullptr;
        engine::Image* reveal = nullptr;
        engine::Button* continueBtn = nullptr;
    };

    // Under the display's items, just below the coin counter, so that the
    // counter stays in sight over the panel for the coins to fly into.
    static Parts Build(engine::Transform* displayItems, const engine::Transform& coinCounter);
    // One picture per bonus level, in catalogue order.
    static std::vector<std::shared_ptr<engine::Sprite>> Pictures(
        const std::vector<LevelBlueprint>& levels);
    // Hands the panel to the display and binds Continue to the next level.
    static void Wire(const Parts& bonus, game::UIManager& display, game::GameManager& controller);
};
