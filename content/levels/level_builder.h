#pragma once

#include <vector>

#include "content/levels/level_blueprint.h"
#include "content/levels/level_data.h"

// Turns a checked level file into everything its level template is made
// of: the areas with their capacities and triggers, the carved and filled
// pieces, the product, the coins and a camera pose.
class LevelBuilder {
public:
    // The game camera's vertical field of view and the portrait screen's
    // width over height, which the default camera pose frames the mould for.
    static constexpr float kCameraFieldOfView = 50.0f;
    static constexpr float kPortraitAspect = 9.0f / 16.0f;
    // Steep enough that the cup, dragged by the finger's point at the cup's
    // depth, keeps up with the finger on the screen (up and down it moves
    // about sin^3 of the pitch: 0.55 at 55 degrees, 0.83 here) while the
    // walls still show their carved sides.
    static constexpr float kCameraPitch = 70.0f;

    static LevelBlueprint Build(const LevelData& level);
    // The catalogue has a slot for every number up to the highest one: a
    // number without a good file is a gap, so that each level keeps the place
    // (and with it the stars and the paint) of its number.
    static int CatalogueSlots(const std::vector<LevelBlueprint>& levels);
    // Sees the whole picture in portrait, in the upper middle of the screen
    // (the wheel and the cup's controls take the lower third).
    static LevelCameraPose FramingPose(engine::Vector2 size);
};
