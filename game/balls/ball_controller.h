#pragma once

#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/vector3.h"

namespace engine {
class Rigidbody;
}

namespace game {

// Keeps balls from bouncing up off each other: after a ball-to-ball impact
// the ball keeps only its horizontal speed.
class BallController : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Rigidbody> rb;
    engine::Vector3 vel;
    // The level controller's `_IsSecondPass`, handed to the ball as it is
    // fired: only then does an impact take the vertical speed away.
    bool _IsSecondPass = true;

    void Awake() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    engine::Routine DisableYVelocity();
};

}  // namespace game
