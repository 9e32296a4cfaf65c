#pragma once

class GameManager;
class SceneBuilder;

namespace engine {
class GameObject;
}  // namespace engine

using namespace engine;

// The particle effects of a level: feedback while filling, the level finish,
// matching, the shop and a level's unlock.
class EffectsBuilder {
public:
    struct Parts {
        GameObject* feedback = nullptr;
        GameObject* levelFinish = nullptr;
        GameObject* matching = nullptr;
        GameObject* shop = nullptr;
        GameObject* levelUnlock = nullptr;
    };

    static Parts Build(SceneBuilder& scene);
    static void Wire(const Parts& effects, GameManager& controller);
};
