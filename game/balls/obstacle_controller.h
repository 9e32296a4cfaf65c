#pragma once

#include "engine/core/mono_behaviour.h"

using namespace engine;

// An obstacle on the piece that swallows the balls falling onto it.
class ObstacleController : public MonoBehaviour {
public:
    void OnTriggerEnter(Collider* other) override;
};
