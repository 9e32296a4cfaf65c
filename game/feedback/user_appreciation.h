#pragma once

#include <string>
#include <vector>

#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/scene_singleton.h"
#include "game/util/appreciation_req.h"
#include "game/util/min_max_float.h"

namespace game {

// The praise effects that reward progress during a level: one when pouring
// is nearly done, a few per area as it fills with the right colour, and a
// series each for the melt and the clean. Each threshold fires once.
class UserAppreciation : public engine::MonoBehaviour,
                         public engine::SceneSingleton<UserAppreciation> {
public:
    AppreciationReq _PouringComplete;
    std::vector<AppreciationReq> _AreaCompletionParticles;
    std::vector<AppreciationReq> _MeltingParticles;
    std::vector<AppreciationReq> _CleaningParticles;
    // The spawn pool the effects come from: the level's ball pool.
    std::string _PoolName;
    // Where on the piece (world x and z) an effect appears.
    MinMaxFloat _XRange;
    MinMaxFloat _ZRange;

    void Awake() override { PublishInstance(); }

    // The rule every watcher of progress applies: once `progress` (0..1)
    // reaches the first entry's threshold, that entry's effect is shown from
    // the effects pool over the piece and the entry leaves the list. Returns
    // whether an entry was used up.
    static bool ShowPraise(std::vector<AppreciationReq>& entries, float progress);
    // Shows one entry's effect: a copy from the effects pool, placed at a
    // random x and z of the catalogue's ranges at the template's own height,
    // with its return-to-pool timer started.
    static void ShowEffect(const AppreciationReq& entry);
};

}  // namespace game
