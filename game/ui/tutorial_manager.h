#pragma once

#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/scene_singleton.h"

using namespace engine;

// Small form of the tutorials: the calls of a level start, of the fill stage
// and of the melt and clean instructions; the full tutorials replace it.
class TutorialManager : public MonoBehaviour, public SceneSingleton<TutorialManager> {
public:
    void Awake() override { PublishInstance(); }

    void CheckForFillTutorial() {}
    void ShowZenModeTutorial() {}
    void StartColorTutorial() {}
    void ColorSelected() {}
    void SelectedItem() {}
    void ShowMeltInstructionTutorial() {}
    void CompleteMeltInstructionTutorial() {}
    void ShowCleanInstructionTutorial() {}
    void CompleteCleanInstructionTutorial() {}
};
