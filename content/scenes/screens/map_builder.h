#pragma once

class BonusLevels;
class GameManager;
class SceneBuilder;

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

using namespace engine;

// The level map: so far its camera, the pictures of the bonus reveal and an
// empty panel that the map's buttons will fill.
class MapBuilder {
public:
    struct Parts {
        GameObject* camera = nullptr;
        BonusLevels* bonusLevels = nullptr;
    };

    static Parts Build(SceneBuilder& scene, Transform* canvas);
    static void Wire(const Parts& map, GameManager& controller);
};
