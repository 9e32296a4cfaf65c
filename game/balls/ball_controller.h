#pragma once

#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/vector3.h"

namespace engine {
class Rigidbody;
}

using namespace engine;

// Keeps balls from bouncing up off each other: after a ball-to-ball impact
// the ball keeps only its horizontal speed.
class BallController : public MonoBehaviour {
public:
    Ref<Rigidbody> rb;
    Vector3 vel;

    void Awake() override;
    void OnCollisionEnter(const Collision& collision) override;

private:
    Routine DisableYVelocity();
};
