#include "game/util/functions_loop.h"

#include <cstddef>

#include "engine/core/game_object.h"
#include "game/util/action_registry.h"
#include "game/util/ui_events_mono.h"

using namespace engine;

namespace game {

FunctionsLoop::FunctionsLoop() {
    static const bool registered = [] {
        ActionRegistry::Register("FunctionsLoop.StartEventsLoop", &FunctionsLoop::StartEventsLoop);
        ActionRegistry::Register("FunctionsLoop.StopEventsLoop", &FunctionsLoop::StopEventsLoop);
        return true;
    }();
    (void)registered;
}

void FunctionsLoop::OnEnable() {
    if (startOnEnable) StartEventsLoop();
}

void FunctionsLoop::StartEventsLoop() {
    if (!gameObject()->activeInHierarchy()) return;
    StopEventsLoop();
    loopRoutine_ = StartCoroutine(EventsLoopCoroutine());
}

void FunctionsLoop::StopEventsLoop() {
    if (loopRoutine_) StopCoroutine(loopRoutine_);
    loopRoutine_ = {};
}

Routine FunctionsLoop::EventsLoopCoroutine() {
    co_await UIEventsMono::WaitBetween(initialDelay);
    // An empty loop would go round without ever waiting: it just ends.
    if (eventsArrayWithWait.empty()) co_return;
    do {
        // By index: a list may change the array while the loop waits.
        for (std::size_t i = 0; i < eventsArrayWithWait.size(); ++i) {
            eventsArrayWithWait[i].events.Invoke(gameObject());
            if (i >= eventsArrayWithWait.size()) break;
            const std::vector<float> wait = eventsArrayWithWait[i].waitTime;
            // No range given: one frame, so a loop never spins within one.
            if (wait.empty()) {
                co_await NextFrame{};
            } else {
                co_await UIEventsMono::WaitBetween(wait);
            }
        }
    } while (loop && !eventsArrayWithWait.empty());
}

}  // namespace game
