#pragma once

#include "engine/core/mono_behaviour.h"
#include "game/util/ui_events.h"

namespace game {

// Runs its list each time its object is hidden. Its object is inactive by
// then, so delayed entries that wait for their raiser to be active are
// dropped; entries without a delay run.
class ExecuteFunctionsOnDisable : public engine::MonoBehaviour {
public:
    UIEvents functionsToRun;

    void OnDisable() override;
};

}  // namespace game
