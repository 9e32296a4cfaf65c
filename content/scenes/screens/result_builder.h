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

namespace game {
class GalleryMoment;
class GameManager;
class PieceSnapshot;
class UIManager;
}  // namespace game

// The result screen: a white card over a soft veil with the piece the player
// made in its frame, the level's stars, its face and match percentage, the match bar with its
// marker and the Continue pill; the free-play card that takes its place when a level was played
// without a target, under the presented piece, with Next Level and Design Again; beside them the
// short notice that no video could be shown and the coin that flies to the counter when one is
// picked up; and the pause on the gallery wall after Continue.
class ResultBuilder {
public:
    struct Parts {
        std::shared_ptr<engine::Material> happyEmoji;
        std::shared_ptr<engine::Material> sadEmoji;
        engine::GameObject* panel = nullptr;
        engine::Image* matchFill = nullptr;
        engine::RectTransform* matchIndicator = nullptr;
        float indicatorMin = 0.0f;
        float indicatorMax = 0.0f;
        engine::Text* percentage = nullptr;
        engine::Image* face = nullptr;
        game::PieceSnapshot* piecePicture = nullptr;
        engine::GameObject* starSystem = nullptr;
        std::vector<engine::Transform*> stars;
        engine::Button* continueBtn = nullptr;
        engine::GameObject* customDesignPanel = nullptr;
        engine::Button* nextLevelBtn = nullptr;
        engine::Button* designAgainBtn = nullptr;
        engine::GameObject* adFailNotice = nullptr;
        engine::GameObject* flyingCoin = nullptr;
        // The pause on the gallery wall that follows Continue.
        game::GalleryMoment* galleryMoment = nullptr;
    };

    static Parts Build(engine::Transform* canvas);
    // Hands the panels to the display and binds Continue and Next Level to
    // the product's flight onto the gallery wall, Design Again to another
    // free design of the level.
    static void Wire(const Parts& result, game::UIManager& display, game::GameManager& controller);

private:
    static void BuildPiece(engine::Transform* card, Parts& result);
    static void BuildStars(engine::Transform* card, Parts& result);
    static void BuildScore(engine::Transform* card, Parts& result);
    static void BuildMatchBar(engine::Transform* card, Parts& result);
    static void BuildContinue(engine::Transform* card, Parts& result);
    static void BuildPopIns(engine::RectTransform* panel, engine::Transform* card,
                            const Parts& result);
    static void BuildCustomDesignCard(engine::Transform* canvas, Parts& result);
    static void BuildAdFailNotice(engine::Transform* canvas, Parts& result);
    static void BuildFlyingCoin(engine::Transform* canvas, Parts& result);
};
