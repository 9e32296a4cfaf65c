#pragma once

namespace engine {

// Moves particles and animators on each frame, in the Tweens phase (after
// Update and frame routines, before LateUpdate). It runs whether or not
// anything is drawn, so animation events reach game code headless too; the
// components install it themselves when they first become live.
class AnimationDriver {
public:
    static void Install();
    static void Step(float dt);
};

}  // namespace engine
