#pragma once

namespace game {
class BreakerController;
class CleanerController;
class DeformerController;
class GameManager;
class LiquidDropController;
class PaintHelper;
class ParabolaThrow;
}  // namespace game
class SceneBuilder;
namespace game {
class TargetController;
}  // namespace game

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// The player's tools, asleep until their stage: the drop cup with its throw
// point, the suction, the breaker, the melt tool, the cleaner, the liquid
// drop and the magnet template; and the paint helper of the melt stage.
class ToolsBuilder {
public:
    struct Parts {
        engine::Transform* cup = nullptr;
        game::TargetController* cupController = nullptr;
        engine::Transform* throwPoint = nullptr;
        game::ParabolaThrow* throwScript = nullptr;
        engine::GameObject* suction = nullptr;
        game::BreakerController* breaker = nullptr;
        game::DeformerController* melt = nullptr;
        game::CleanerController* cleaner = nullptr;
        game::LiquidDropController* liquid = nullptr;
        game::PaintHelper* paintHelper = nullptr;
    };

    static Parts Build(SceneBuilder& scene);
    static engine::Transform* BuildMagnet(SceneBuilder& scene);
    static void Wire(const Parts& tools, game::GameManager& controller);
};
