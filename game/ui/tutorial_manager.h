#pragma once

#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/scene_singleton.h"

namespace game {

// Small form of the tutorials: the calls of a level start, of the fill stage
// and of the melt and clean instructions; the full tutorials replace it.
class TutorialManager : public engine::MonoBehaviour,
                        public engine::SceneSingleton<TutorialManager> {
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

}  // namespace game
