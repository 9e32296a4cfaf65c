#pragma once

namespace game {
class GameManager;
}  // namespace game
class SceneBuilder;

namespace engine {
class GameObject;
}  // namespace engine

// The particle effects of a level: feedback while filling, the level finish,
// matching, the shop and a level's unlock.
class EffectsBuilder {
public:
    struct Parts {
        engine::GameObject* feedback = nullptr;
        engine::GameObject* levelFinish = nullptr;
        engine::GameObject* matching = nullptr;
        engine::GameObject* shop = nullptr;
        engine::GameObject* levelUnlock = nullptr;
    };

    static Parts Build(SceneBuilder& scene);
    static void Wire(const Parts& effects, game::GameManager& controller);
};
