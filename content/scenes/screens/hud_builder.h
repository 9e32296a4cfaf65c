#pragma once

namespace engine {
class Animator;
class Button;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

using namespace engine;

class GameManager;
class ProductLevelPerLevel;
class UIColorWithLevel;
class UIManager;

// The heads-up display of a level: the top bar (level title, stage labels,
// completion mark), the level controls the level controller shows and hides,
// the display's own items and the side buttons bound in the scene.
class HudBuilder {
public:
    struct Parts {
        UIManager* manager = nullptr;
        GameObject* levelCanvas = nullptr;
        Text* levelNumber = nullptr;
        Text* progress = nullptr;
        Text* currentTask = nullptr;
        Text* nextTask = nullptr;
        Image* fireTimer = nullptr;
        GameObject* deformBtn = nullptr;
        // The cup's fill percentage.
        Text* cupPercent = nullptr;
        Button* deactivateUndoBtn = nullptr;
        Animator* undoAnim = nullptr;
        Animator* shapeAnim = nullptr;
        GameObject* undoWarn = nullptr;
        GameObject* interactiveBtns = nullptr;
        GameObject* customDesignItems = nullptr;
        GameObject* completedImage = nullptr;
        Button* retryBtn = nullptr;
        Button* resetBtn = nullptr;
        Button* customDesignBtn = nullptr;
        Button* restartBtn = nullptr;
        Button* cleanBtn = nullptr;
        Button* finishBtn = nullptr;
        Button* skipBtn = nullptr;
        UIColorWithLevel* themedColors = nullptr;
        ProductLevelPerLevel* productText = nullptr;
    };

    static Parts Build(Transform* canvas);
    // Hands the parts the level controller drives to it.
    static void Wire(const Parts& hud, GameManager& controller);

private:
    static void BuildTopBar(Transform* items, Parts& hud);
    static void BuildLevelControls(Transform* canvas, Parts& hud);
    static void BuildDisplayItems(Transform* canvas, Parts& hud);
    static void BuildSideButtons(Transform* items, Parts& hud);
    static void BuildStageBar(Transform* items, Parts& hud);
};
