#pragma once

class BreakerController;
class CleanerController;
class DeformerController;
class GameManager;
class LiquidDropController;
class PaintHelper;
class ParabolaThrow;
class SceneBuilder;
class TargetController;

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

using namespace engine;

// The player's tools, asleep until their stage: the drop cup with its throw
// point, the suction, the breaker, the melt tool, the cleaner, the liquid
// drop and the magnet template; and the paint helper of the melt stage.
class ToolsBuilder {
public:
    struct Parts {
        Transform* cup = nullptr;
        TargetController* cupController = nullptr;
        Transform* throwPoint = nullptr;
        ParabolaThrow* throwScript = nullptr;
        GameObject* suction = nullptr;
        BreakerController* breaker = nullptr;
        DeformerController* melt = nullptr;
        CleanerController* cleaner = nullptr;
        LiquidDropController* liquid = nullptr;
        PaintHelper* paintHelper = nullptr;
    };

    static Parts Build(SceneBuilder& scene);
    static Transform* BuildMagnet(SceneBuilder& scene);
    static void Wire(const Parts& tools, GameManager& controller);
};
