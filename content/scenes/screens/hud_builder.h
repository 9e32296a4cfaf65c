#pragma once

namespace engine {
class Animator;
class Button;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {
class GameManager;
class ProductLevelPerLevel;
class UIColorWithLevel;
class UIManager;
}  // namespace game

// The heads-up display of a level: the top bar (level title, stage labels,
// completion mark), the level controls the level controller shows and hides,
// the display's own items and the side controls bound in the scene.
class HudBuilder {
public:
    struct Parts {
        game::UIManager* manager = nullptr;
        engine::GameObject* levelCanvas = nullptr;
        engine::Text* levelNumber = nullptr;
        engine::Text* progress = nullptr;
        engine::Text* currentTask = nullptr;
        engine::Text* nextTask = nullptr;
        engine::Image* fireTimer = nullptr;
        engine::GameObject* deformBtn = nullptr;
        // The cup's fill percentage.
        engine::Text* cupPercent = nullptr;
        engine::Button* deactivateUndoBtn = nullptr;
        engine::Animator* undoAnim = nullptr;
        engine::Animator* shapeAnim = nullptr;
        engine::GameObject* undoWarn = nullptr;
        engine::GameObject* interactiveBtns = nullptr;
        engine::GameObject* customDesignItems = nullptr;
        engine::GameObject* completedImage = nullptr;
        engine::Button* retryBtn = nullptr;
        engine::Button* resetBtn = nullptr;
        engine::Button* customDesignBtn = nullptr;
        engine::Button* restartBtn = nullptr;
        engine::Button* cleanBtn = nullptr;
        engine::Button* finishBtn = nullptr;
        engine::Button* skipBtn = nullptr;
        // Opens the fill-item shop.
        engine::Button* shapesBtn = nullptr;
        // The yes answers of the cards that Skip and Reset open.
        engine::Button* confirmSkipBtn = nullptr;
        engine::Button* confirmResetBtn = nullptr;
        game::UIColorWithLevel* themedColors = nullptr;
        game::ProductLevelPerLevel* productText = nullptr;
    };

    static Parts Build(engine::Transform* canvas);
    // Hands the parts the level controller drives to it.
    static void Wire(const Parts& hud, game::GameManager& controller);

private:
    static void BuildTopBar(engine::Transform* items, Parts& hud);
    static void BuildLevelControls(engine::Transform* canvas, Parts& hud);
    static void BuildDisplayItems(engine::Transform* canvas, Parts& hud);
    static void BuildSideButtons(engine::Transform* items, engine::Transform* canvas, Parts& hud);
    static void BuildStageBar(engine::Transform* items, Parts& hud);
};
