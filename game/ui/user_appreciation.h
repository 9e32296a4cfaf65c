#pragma once

#include <vector>

#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/scene_singleton.h"
#include "game/balls/min_max_float.h"
#include "game/ui/appreciation_req.h"

using namespace engine;

// Small form of the praise catalogue: the area-completion effects and where
// on the piece effects are placed; the full catalogue replaces it.
class UserAppreciation : public MonoBehaviour, public SceneSingleton<UserAppreciation> {
public:
    std::vector<AppreciationReq> _AreaCompletionParticles;
    MinMaxFloat _XRange;
    MinMaxFloat _ZRange;

    void Awake() override { PublishInstance(); }
};
