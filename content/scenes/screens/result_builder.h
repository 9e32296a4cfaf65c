#pragma once

#include <memory>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Image;
class Material;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

using namespace engine;

class GameManager;
class UIManager;

// The result screen: a white card over a soft veil with the level's stars,
// its face and match percentage, the match bar with its marker and the
// Continue pill; beside it the short notice that no video could be shown and
// the coin that flies to the counter when one is picked up.
class ResultBuilder {
public:
    struct Parts {
        std::shared_ptr<Material> happyEmoji;
        std::shared_ptr<Material> sadEmoji;
        GameObject* panel = nullptr;
        Image* matchFill = nullptr;
        RectTransform* matchIndicator = nullptr;
        float indicatorMin = 0.0f;
        float indicatorMax = 0.0f;
        Text* percentage = nullptr;
        Image* face = nullptr;
        GameObject* starSystem = nullptr;
        std::vector<Transform*> stars;
        Button* continueBtn = nullptr;
        GameObject* adFailNotice = nullptr;
        GameObject* flyingCoin = nullptr;
    };

    static Parts Build(Transform* canvas);
    // Hands the panel to the display and binds Continue to the product's
    // flight onto the gallery wall.
    static void Wire(const Parts& result, UIManager& display, GameManager& controller);

private:
    static void BuildStars(Transform* card, Parts& result);
    static void BuildScore(Transform* card, Parts& result);
    static void BuildMatchBar(Transform* card, Parts& result);
    static void BuildContinue(Transform* card, Parts& result);
    static void BuildAdFailNotice(Transform* canvas, Parts& result);
    static void BuildFlyingCoin(Transform* canvas, Parts& result);
};
