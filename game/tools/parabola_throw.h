#pragma once

#include <functional>

#include "engine/core/event.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {
class Transform;
}  // namespace engine

namespace game {

// Called when a thrown ball arrives, with the section it was thrown at (0
// for the drop cup's falls); the cannon counts its sections with it.
using OnParabolaCompleted = std::function<void(int sectionIndex)>;

// Carries fired balls onto the piece as frame routines of this component:
// the drop cup's balls fall straight down while they drift towards the cup,
// the cannon's fly a ballistic arc. A path ends early, doing nothing more,
// when its ball is deactivated (handed back) on the way.
class ParabolaThrow : public engine::MonoBehaviour {
public:
    // The arc's elevation (degrees) and its own gravity; the fall uses the
    // physics gravity instead.
    float firingAngle = 45.0f;
    float gravity = 9.8f;

    // Share of the fall time the drift towards the target takes.
    static constexpr float kDriftShare = 0.65f;
    // How long a landed ball slides at its height before it is freed.
    static constexpr float kReleaseDelay = 0.1f;

    // A ball marked to be handed back on landing (`_DisableAfterLanding`)
    // arrived: whoever stocks the balls takes it.
    engine::Event<engine::Transform*> OnBallHandedBack;

    // The fall from `throwPoint` (or where the ball is) to the target's
    // height, then the landing: physics takes the ball over.
    engine::Routine SimulateFall(engine::Ref<engine::Transform> projectile,
                                 engine::Ref<engine::Transform> target,
                                 engine::Ref<engine::Transform> throwPoint,
                                 OnParabolaCompleted act);
    void FallObject(engine::Transform* obj, engine::Transform* target, engine::Transform* other,
                    OnParabolaCompleted act);
    engine::Routine SimulateProjectile(engine::Ref<engine::Transform> projectile,
                                       engine::Ref<engine::Transform> target,
                                       engine::Ref<engine::Transform> throwPoint, int activeSection,
                                       OnParabolaCompleted act);
    void ThrowObject(engine::Transform* obj, engine::Transform* target,
                     engine::Transform* throwPoint, int activeSection, OnParabolaCompleted act);

    // Seconds a fall of `drop` units takes under vertical gravity `g`:
    // sqrt(|2 drop / g|); 0 without gravity.
    static float FallTime(float drop, float g);

private:
    engine::Routine ReleaseLanded(engine::Ref<engine::Transform> ball);
};

}  // namespace game
