#pragma once

#include <vector>

#include "engine/core/ref.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {
class ParabolaThrow;
class TargetController;
}  // namespace game

// The drop cup as a scene editor would hold it:
//
//   DropCup            where balls land, at their height; TargetController,
//                      ParabolaThrow
//     CupMesh          the lit cup the level controller tilts, kept on the
//                      camera's line of sight through the landing spot
//       FillItemParent the few balls in the cup, one group per fill item
//     TopThrowPoint    a little above the landing spot, where fired balls
//                      appear, hidden behind the cup
//
// Tilted, the cup leans its rim towards the camera, so the player looks into
// it and sees its balls pour. The throw point stands straight above the spot:
// a ball's fall drifts only part of the way to the spot before it lands, so a
// point off to the side would pour short of where the cup is seen.
class DropCup {
public:
    struct Parts {
        game::TargetController* controller = nullptr;
        game::ParabolaThrow* throwScript = nullptr;
        engine::Transform* throwPoint = nullptr;
    };

    // How high above the landing height the cup's base floats.
    // Low over the piece and about two cells across, so that it reads as the
    // tool in the player's hand and never hides much of the mould.
    static constexpr float kCupHeight = 0.45f;
    static constexpr float kCupRadius = 0.11f;
    static constexpr float kWallHeight = 0.16f;
    // Above the balls on the piece (their tops are a ball's radius over the
    // landing height) and the random spread of a shot, yet low enough that
    // from the camera the cup in front hides it.
    static constexpr float kThrowHeight = 0.12f;

    static Parts Build(engine::GameObject* cup);
    // One group of balls in the cup per fill item, in the item's shape; the
    // first is shown until the level controller picks the item.
    static void AddFillItems(game::TargetController& cup,
                             const std::vector<engine::Ref<engine::GameObject>>& items);
};
