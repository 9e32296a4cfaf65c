#pragma once

#include "engine/math/vector3.h"

namespace game {

class AreaInfo;

// The floor of an area seen from above: the union of its trigger boxes,
// which cover its cells exactly. A splat spreads only as far as the floor
// under it reaches, so melted paint never runs over a wall into the next
// area or past the mould's outline.
class AreaEdge {
public:
    // How many directions round a point are tried; the room found is at most
    // a few hundredths too large between them.
    static constexpr int kDirections = 16;

    // How far from `world` (its x and z) the area's floor reaches in every
    // direction: the distance to the nearest edge of the floor, in world
    // units; 0 outside the floor. An area without boxes has no known floor
    // and sets no bound (infinity).
    static float Room(const AreaInfo& area, const engine::Vector3& world);
};

}  // namespace game
