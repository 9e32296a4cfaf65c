#pragma once

#include <memory>
#include <vector>

#include "content/levels/level_blueprint.h"

namespace game {
class BonusLevels;
class GameManager;
class ScrollSwipeController;
class UIManager;
}  // namespace game
class SceneBuilder;

namespace engine {
class Button;
class GameObject;
struct Sprite;
class Transform;
}  // namespace engine

// The level map, the game's home: a row of the catalogue's levels, one
// holder each with a small 3D model of the level's product drawn by the
// map's own camera, its number, its stars, a lock while it is closed, the
// bonus picture of a bonus level and the video offer of a special one. The
// row snaps to a level and magnifies it; a bar and a row of dots below it
// show where it stands.
class MapBuilder {
public:
    // The layer only the map's camera draws: its backdrop and the models.
    static constexpr int kMapLayer = 13;

    struct Parts {
        engine::GameObject* camera = nullptr;
        engine::GameObject* panel = nullptr;
        game::BonusLevels* bonusLevels = nullptr;
        game::ScrollSwipeController* row = nullptr;
        engine::GameObject* unlockBurst = nullptr;
        // Plays the level in the middle of the row, the next one to play
        // when the map opens.
        engine::Button* playBtn = nullptr;
    };

    static Parts Build(SceneBuilder& scene, engine::Transform* canvas,
                       const std::vector<LevelBlueprint>& levels,
                       const std::vector<std::shared_ptr<engine::Sprite>>& bonusPictures);
    // The map hands over to the level: the display's start button takes the
    // map away and shows the level's controls.
    static void Wire(const Parts& map, game::GameManager& controller, game::UIManager& display);
};
