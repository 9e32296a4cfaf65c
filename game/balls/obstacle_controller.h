#pragma once

#include "engine/core/mono_behaviour.h"

namespace game {

// An obstacle on the piece that swallows the balls falling onto it.
class ObstacleController : public engine::MonoBehaviour {
public:
    void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace game
