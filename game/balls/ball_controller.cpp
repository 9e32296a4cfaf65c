#include "game/balls/ball_controller.h"

#include "engine/core/game_object.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"

using namespace engine;

namespace game {

void BallController::Awake() { rb = GetComponent<Rigidbody>(); }

void BallController::OnCollisionEnter(const Collision& collision) {
    const GameObject* other = collision.gameObject();
    if (other == nullptr || !other->CompareTag("Ball")) return;
    if (!_IsSecondPass) return;
    StartCoroutine(DisableYVelocity());
}

// At the end of the frame, after the step's contacts have been resolved.
Routine BallController::DisableYVelocity() {
    co_await WaitForEndOfFrame{};
    if (!rb) co_return;
    const Vector3 current = rb->velocity();
    vel = Vector3(current.x, 0.0f, current.z);
    rb->SetVelocity(vel);
}

}  // namespace game
