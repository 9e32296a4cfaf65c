#pragma once

#include "engine/core/event.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/scene_singleton.h"

using namespace engine;

// Carries the scene-wide "second step" signal to the camera and the cannon,
// which listen while they are enabled.
class EventManager : public MonoBehaviour, public SceneSingleton<EventManager> {
public:
    static inline Event<> SecondStepStarted;

    void Awake() override;
    // Bound in the scene (a control or an animation event).
    void MoveToSecondStep();
};
