#include "game/util/execute_functions_on_enable.h"

#include "engine/core/game_object.h"

using namespace engine;

namespace game {

void ExecuteFunctionsOnEnable::OnEnable() { StartCoroutine(InvokeCoroutine()); }

Routine ExecuteFunctionsOnEnable::InvokeCoroutine() {
    for (std::int32_t frame = 0; frame < delayInvokeByFrames; ++frame) {
        co_await WaitForEndOfFrame{};
    }
    functionsToRun.Invoke(gameObject());
}

}  // namespace game
