#pragma once

namespace engine {

// The player's pointer as both the input state and the colliders see it:
// samples input first in every frame, then hands the first button and the
// pointer position to the colliders' press, drag and release callbacks.
class PointerInput {
public:
    static void Install();
};

}  // namespace engine
