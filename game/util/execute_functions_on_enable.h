#pragma once

#include <cstdint>

#include "engine/core/mono_behaviour.h"
#include "engine/core/routine.h"
#include "game/util/ui_events.h"

namespace game {

// Runs its list each time its object is shown: at once, or after the end of
// that many frames (1: the end of the showing frame), so what the list
// touches has been laid out first.
class ExecuteFunctionsOnEnable : public engine::MonoBehaviour {
public:
    std::int32_t delayInvokeByFrames = 0;
    UIEvents functionsToRun;

    void OnEnable() override;

private:
    engine::Routine InvokeCoroutine();
};

}  // namespace game
