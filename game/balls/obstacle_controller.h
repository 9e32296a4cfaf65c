#pragma once

#include "engine/core/event.h"
#include "engine/core/mono_behaviour.h"

namespace engine {
class GameObject;
}

namespace game {

// An obstacle on the piece that swallows the balls falling onto it.
class ObstacleController : public engine::MonoBehaviour {
public:
    // A ball was swallowed: the level controller destroys it.
    static inline engine::Event<engine::GameObject*> OnBallBlocked;

    void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace game
