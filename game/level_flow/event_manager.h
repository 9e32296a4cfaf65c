#pragma once

#include "engine/core/event.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/scene_singleton.h"

namespace game {

// Carries the scene-wide "second step" signal to the camera and the cannon,
// which listen while they are enabled.
class EventManager : public engine::MonoBehaviour, public engine::SceneSingleton<EventManager> {
public:
    static inline engine::Event<> SecondStepStarted;

    void Awake() override;
    // Bound in the scene (a control or an animation event).
    void MoveToSecondStep();
};

}  // namespace game
