#pragma once

#include <vector>

#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/scene_singleton.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace game {

// Shows and hides the hint overlays of the first levels and the paged
// tutorial. Each hint stays until the player has done what it explains;
// whether that has happened lives in the saved progress, so a new scene's
// manager needs only the load of the record to catch up. The level
// controller and the tools call it at the moments a hint appears or is
// done; the buttons of the hints call the rest.
class TutorialManager : public engine::MonoBehaviour,
                        public engine::SceneSingleton<TutorialManager> {
public:
    // Above this level the colour, melt and clean hints stop and the
    // fill-item hints start.
    static constexpr int kLastBeginnerLevel = 2;
    // Levels started from the map before its hint stops.
    static constexpr int kMapStartsToLearn = 2;

    engine::Ref<engine::GameObject> _ColorSelectTut;
    engine::Ref<engine::GameObject> _FillBtnTutorial;
    engine::Ref<engine::GameObject> _FillItemTutorial;
    engine::Ref<engine::GameObject> _LevelSelectionTutorial;
    engine::Ref<engine::GameObject> _MeltInstructionTutorial;
    engine::Ref<engine::GameObject> _CleanInstructionTutorial;
    engine::Ref<engine::GameObject> _ZenModeTutorial;
    engine::Ref<engine::GameObject> _TutorialPanel;
    // Pages 0 to _TotalTutorialSteps.
    std::vector<engine::Ref<engine::GameObject>> _TutorialSteps;
    int _TotalTutorialSteps = 5;
    bool saveFileLoaded = false;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // The record has been loaded: the map hint shows until two levels have
    // been started from the map.
    void OnSaveFileLoaded();

    // At each level start, given the level the catalogue is about to play:
    // from level 3 on the Shapes button is pointed at until a shape has been
    // chosen from its list.
    void CheckForFillTutorial(int catalogueLevel);
    // When the level's buttons are shown; a colour tap hides it again.
    void StartColorTutorial();
    void ColorSelected();
    // The fill-item list has opened: the hint moves from its button to an
    // entry; choosing an entry then completes it.
    void ShowFillItemTutorial();
    void SelectedItem();
    void CompleteFillItemTutorial();

    // The stage instructions of the first levels; the tools complete them a
    // moment after the player first works with them.
    void ShowMeltInstructionTutorial();
    void ShowCleanInstructionTutorial();
    void CompleteMeltInstructionTutorial();
    void CompleteCleanInstructionTutorial();

    // At the start of a custom design, until its hint is dismissed.
    void ShowZenModeTutorial();
    void CompleteZenModeTutorial();

    // The paged tutorial: opens at the page the player is at (at the first
    // page again once it has been read to the end), moves on one page, and
    // closes.
    void SetupTutorial();
    void ShowNextStep();
    void CloseTutorial();

private:
    void FinishTutorial();
    void ShowStep(int step, bool shown) const;
    static bool IsShowing(const engine::Ref<engine::GameObject>& hint);
    // One hint at a time: the Shapes hint waits while the colour or the free
    // design hint shows, and comes once they are done.
    void ShowShapesHintWhenFree();
    void StepBackShapesHint();
    bool shapesHintWaiting_ = false;
};

}  // namespace game
