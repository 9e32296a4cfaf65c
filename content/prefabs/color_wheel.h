#pragma once

#include "engine/math/vector2.h"

namespace engine {
class Transform;
}

namespace game {
class ColorPicker;
}  // namespace game

// The colour wheel as the level screen holds it:
//
//   ColorPicker   the picker; its round touch area takes presses and drags
//                 that start on the wheel, and nothing outside the circle
//     Wheel       turns; its ring is art, not a slot
//       Slot0..7  the slot images, slot i where the pin is at i x 45 degrees
//     Pin         above the wheel, shows the slot under it
//
// The slots are placed clockwise from the top, so turning the wheel by 45
// degrees brings the next slot under the pin.
class ColorWheel {
public:
    static constexpr int kSlots = 8;

    // Under a canvas element `parent`, centred on `anchor` (0..1 of the
    // parent) at `position` from it, `diameter` canvas units wide.
    static game::ColorPicker* Build(engine::Transform* parent, engine::Vector2 anchor,
                                    engine::Vector2 position, float diameter);
};
