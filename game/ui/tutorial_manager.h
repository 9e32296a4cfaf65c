#pragma once

#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"

using namespace engine;

// Small form of the tutorials: the three calls of a level start; the full
// tutorials replace it.
class TutorialManager : public MonoBehaviour {
public:
    static inline Ref<TutorialManager> Instance;

    void Awake() override {
        if (!Instance) Instance = this;
    }

    void CheckForFillTutorial() {}
    void ShowZenModeTutorial() {}
    void StartColorTutorial() {}
};
