#pragma once

#include "engine/math/vector2.h"
#include "engine/ui/graphic.h"

namespace game {

// The part of the colour wheel that takes a finger: the round wheel itself,
// not the square around it. Draws nothing. A press in a corner of that
// square, or next to the wheel, falls through to the piece, where it moves
// the cup, and so never turns the wheel.
class WheelTouchArea : public engine::Graphic {
public:
    void PopulateMesh(engine::VertexHelper& vh) const override;
    // Inside the circle that fits the element's rectangle.
    bool Raycast(engine::Vector2 screenPoint) const override;
};

}  // namespace game
