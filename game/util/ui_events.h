#pragma once

#include <string>
#include <vector>

#include "game/util/event_delegate.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace game {

// A list of configured actions that an object runs together: when it is
// shown, when it is hidden, in a loop. Each entry runs at once or after a
// delay (fixed, random or to the end of the frame); delayed entries wait on
// the hidden host (UIEventsMono), so they outlive the object that raised
// them, and by default are dropped if it is no longer active by then.
class UIEvents {
public:
    struct UIEvent {
        // For whoever reads the scene; nothing at run time.
        std::string label;
        bool disable = false;
        EventDelegate ev;
        float delay = 0.0f;
        // Two values, a range; when given, the delay is drawn from it and
        // `delay` only says that the entry waits.
        std::vector<float> randomDelay;
        bool delayByFrame = false;
        bool invokeOnlyIfActive = true;
    };

    std::vector<UIEvent> events;

    // Runs every entry in order; `requester`'s activity gates the delayed
    // ones.
    void Invoke(engine::GameObject* requester) const;
};

}  // namespace game
