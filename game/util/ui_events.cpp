#include "game/util/ui_events.h"

#include "engine/core/game_object.h"
#include "game/util/ui_events_mono.h"

using namespace engine;

namespace game {

void UIEvents::Invoke(GameObject* requester) const {
    for (const UIEvent& entry : events) {
        if (entry.disable || !entry.ev.isValid()) continue;
        if (entry.delay == 0.0f) {
            entry.ev.Execute();
            continue;
        }
        UIEventsMono* host = UIEventsMono::Host();
        host->StartCoroutine(host->InvokeUIEventWithDelay(entry.ev, entry.delay, entry.randomDelay,
                                                          entry.delayByFrame, requester,
                                                          entry.invokeOnlyIfActive));
    }
}

}  // namespace game
