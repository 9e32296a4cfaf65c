#pragma once

namespace game {
class BonusLevels;
class GameManager;
}  // namespace game
class SceneBuilder;

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// The level map: so far its camera, the pictures of the bonus reveal and an
// empty panel that the map's buttons will fill.
class MapBuilder {
public:
    struct Parts {
        engine::GameObject* camera = nullptr;
        game::BonusLevels* bonusLevels = nullptr;
    };

    static Parts Build(SceneBuilder& scene, engine::Transform* canvas);
    static void Wire(const Parts& map, game::GameManager& controller);
};
