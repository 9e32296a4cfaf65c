#include "engine/render/animation_driver.h"

#include "engine/core/player_loop.h"
#include "engine/core/time.h"
#include "engine/render/animator.h"
#include "engine/render/particle_system.h"

namespace engine {

void AnimationDriver::Install() {
    PlayerLoop::SetHook(PlayerLoop::Phase::Tweens, "render.animation",
                        [] { Step(Time::deltaTime()); });
}

void AnimationDriver::Step(float dt) {
    Animator::UpdateAll(dt);
    ParticleSystem::UpdateAll(dt);
}

}  // namespace engine
