#pragma once

#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace game {

// A celebration effect and the fill share (0..1) at which it is shown; one
// configured without a share waits for the whole.
struct AppreciationReq {
    float _CompletePercentage = 1.0f;
    engine::Ref<engine::GameObject> _ParticlePrefab;
};

}  // namespace game
