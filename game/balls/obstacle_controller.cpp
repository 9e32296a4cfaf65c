#include "game/balls/obstacle_controller.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "game/balls/ball_helper.h"

using namespace engine;

namespace game {

void ObstacleController::OnTriggerEnter(Collider* other) {
    if (!other->CompareTag("Ball")) return;
    // The detection collider stands for its ball.
    const BallHelper* helper = other->gameObject()->GetComponentInParent<BallHelper>();
    GameObject* ball = helper != nullptr ? helper->gameObject() : other->gameObject();
    OnBallBlocked.Invoke(ball);
    ball->SetActive(false);
}

}  // namespace game
