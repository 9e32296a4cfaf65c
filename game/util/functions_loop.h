#pragma once

#include <vector>

#include "engine/core/mono_behaviour.h"
#include "engine/core/routine.h"
#include "game/util/ui_events.h"

namespace game {

// Runs lists of actions one after another with a random wait after each,
// once or round and round: an idle wiggle, a hint that repeats itself.
class FunctionsLoop : public engine::MonoBehaviour {
public:
    struct EventsWithWait {
        UIEvents events;
        // Two values, the range the wait after `events` is drawn from; none
        // waits one frame.
        std::vector<float> waitTime;
    };

    bool startOnEnable = true;
    bool loop = true;
    // Two values, or none for no wait before the first list.
    std::vector<float> initialDelay;
    std::vector<EventsWithWait> eventsArrayWithWait;

    FunctionsLoop();
    // A copy has the lists and does not hold the original's running loop.
    FunctionsLoop(const FunctionsLoop& other)
        : MonoBehaviour(other),
          startOnEnable(other.startOnEnable),
          loop(other.loop),
          initialDelay(other.initialDelay),
          eventsArrayWithWait(other.eventsArrayWithWait) {}

    void OnEnable() override;
    // Starts from the first list (a running loop starts over); nothing while
    // the object is hidden.
    void StartEventsLoop();
    void StopEventsLoop();

private:
    engine::Routine EventsLoopCoroutine();

    engine::Coroutine loopRoutine_;
};

}  // namespace game
