#pragma once

#include <vector>

#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/util/event_delegate.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace game {

// The hidden object that holds the delayed entries of every action list, so
// that they survive the object that raised them. Made on first use; hiding
// or destroying it drops whatever it still holds, and the next delayed entry
// makes a new one.
class UIEventsMono : public engine::MonoBehaviour {
public:
    static inline engine::Ref<UIEventsMono> instance;

    // The live host, made (as "UIEventsMonoInstance") when there is none.
    static UIEventsMono* Host();

    void OnEnable() override;
    void OnDisable() override;

    // One delayed entry: the wait, an optional wait to the end of the frame,
    // then the action, unless `reqGO` has to be and is no longer active.
    engine::Routine InvokeUIEventWithDelay(EventDelegate eventDelegate, float delay,
                                           std::vector<float> randomDelay, bool delayByFrame,
                                           engine::Ref<engine::GameObject> reqGO,
                                           bool invokeOnlyIfActive);
    // The plain form: wait `delay` seconds, then run `ev` if `reqAlive` is
    // none or still active.
    engine::Routine invokeUIEventWithDelay(EventDelegate ev, float delay,
                                           engine::Ref<engine::GameObject> reqAlive);

    // A wait of a random length between the two values (one value: that
    // long). On game time at normal speed; at any other speed (a paused or
    // slowed game) on real time, drawn afresh every frame, so a list still
    // runs while the game is paused.
    static engine::Routine WaitBetween(std::vector<float> range);
    // `seconds` of game time at normal speed, else of real time.
    static engine::Routine WaitSeconds(float seconds);
};

}  // namespace game
