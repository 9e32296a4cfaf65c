/*
 * Switches hint overlays and tutorial pages on and off from the saved record and writes back what
 * the player has learned. When SavedProgress gives null, nothing is learned or saved, and hints
 * that depend on the record are not shown. The Shapes hint can be held back: shapesHintWaiting_
 * remembers it while the colour or custom design hint is up, and closing either one tries it
 * again. The paged tutorial keeps its place in _TutorialStepCompleted, which counts from 0 and
 * stands one past _TotalTutorialSteps after the last page.
 */
#include "game/ui/tutorial_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/null_safe.h"
#include "game/persistence/game_save_helper.h"
#include "game/persistence/saved_data.h"
#include "game/persistence/saved_progress.h"

using namespace engine;

namespace game {

void TutorialManager::Awake() { PublishInstance(); }

void TutorialManager::OnEnable() {
    GameSaveHelper::OnSaveFileLoaded.Add(this, &TutorialManager::OnSaveFileLoaded);
}

// Undoes the subscription made in OnEnable, so a disabled manager gets no load events and enabling
// it again does not subscribe it twice.
void TutorialManager::OnDisable() {
    GameSaveHelper::OnSaveFileLoaded.Remove(this, &TutorialManager::OnSaveFileLoaded);
}

bool TutorialManager::IsShowing(const Ref<GameObject>& hint) { return hint && hint->activeSelf(); }

void TutorialManager::OnSaveFileLoaded() {
    saveFileLoaded = true;
    const SavedData* record = SavedProgress("The map hint");
    if (record == nullptr) return;
    // Counts 0 and 1 show the map hint and 2 hides it, so a later load also takes down a hint that
    // is still up.
    SetActiveIfAlive(_LevelSelectionTutorial,
                     record->_LevelSelectionTutorialCompleted < kMapStartsToLearn);
}

void TutorialManager::CheckForFillTutorial(int catalogueLevel) {
    const SavedData* record = SavedProgress("The Shapes hint");
    if (record == nullptr || record->_FillBtnTutorialCompleted) return;
    // Both levels must be past the beginner ones: a saved level of 3 with catalogue level 2 raises
    // no hint.
    if (record->_CurrentLevel > kLastBeginnerLevel && catalogueLevel > kLastBeginnerLevel) {
        shapesHintWaiting_ = true;
        ShowShapesHintWhenFree();
    }
}

// Does nothing unless a request is waiting. While another hint blocks it the flag stays set, so
// the call made when that hint closes can still succeed.
void TutorialManager::ShowShapesHintWhenFree() {
    if (!shapesHintWaiting_ || IsShowing(_ColorSelectTut) || IsShowing(_ZenModeTutorial)) return;
    shapesHintWaiting_ = false;
    SetActiveIfAlive(_FillBtnTutorial, true);
}

void TutorialManager::StartColorTutorial() {
    const SavedData* record = SavedProgress("The colour hint");
    if (record == nullptr) return;
    // Even once learned, the hint returns while at most two levels are completed: with 2 done it
    // shows, with 3 it does not.
    if (!record->_ColorTutorialCompleted || record->_LevelsCompleted <= kLastBeginnerLevel) {
        SetActiveIfAlive(_ColorSelectTut, true);
        StepBackShapesHint();
    }
}

// Turns a visible Shapes hint back into a waiting one; a hint that is not up is not queued by
// this.
void TutorialManager::StepBackShapesHint() {
    if (!IsShowing(_FillBtnTutorial)) return;
    SetActiveIfAlive(_FillBtnTutorial, false);
    shapesHintWaiting_ = true;
}

void TutorialManager::ColorSelected() {
    // The overlay must be hidden first, because ShowShapesHintWhenFree checks whether it is still
    // showing.
    SetActiveIfAlive(_ColorSelectTut, false);
    ShowShapesHintWhenFree();
    SavedData* record = SavedProgress("The colour hint");
    if (record == nullptr || record->_ColorTutorialCompleted) return;
    record->_ColorTutorialCompleted = true;
    SaveProgress();
}

void TutorialManager::ShowFillItemTutorial() {
    const SavedData* record = SavedProgress("The shape list hint");
    if (record == nullptr || record->_FillBtnTutorialCompleted) return;
    if (record->_CurrentLevel <= kLastBeginnerLevel) return;
    SetActiveIfAlive(_FillBtnTutorial, false);
    SetActiveIfAlive(_FillItemTutorial, true);
}

// A choice reaches the completion step only under the same conditions that let
// ShowFillItemTutorial put the hint up.
void TutorialManager::SelectedItem() {
    const SavedData* record = SavedProgress("The shape list hint");
    if (record == nullptr || record->_FillBtnTutorialCompleted) return;
    if (record->_CurrentLevel > kLastBeginnerLevel) CompleteFillItemTutorial();
}

void TutorialManager::CompleteFillItemTutorial() {
    // A shape chosen some other way (the saved choice restored at a load)
    // teaches nothing: only a choice made while the hint pointed at the list.
    if (!IsShowing(_FillItemTutorial)) return;
    SetActiveIfAlive(_FillItemTutorial, false);
    SavedData* record = SavedProgress("The shape list hint");
    if (record == nullptr) return;
    record->_FillBtnTutorialCompleted = true;
    SaveProgress();
}

// The melt and clean instructions replace each other, so showing one hides the other. Past level 2
// the call changes neither.
void TutorialManager::ShowMeltInstructionTutorial() {
    const SavedData* record = SavedProgress("The melt hint");
    if (record == nullptr || record->_CurrentLevel > kLastBeginnerLevel) return;
    SetActiveIfAlive(_CleanInstructionTutorial, false);
    SetActiveIfAlive(_MeltInstructionTutorial, true);
}

void TutorialManager::ShowCleanInstructionTutorial() {
    const SavedData* record = SavedProgress("The clean hint");
    if (record == nullptr || record->_CurrentLevel > kLastBeginnerLevel) return;
    SetActiveIfAlive(_CleanInstructionTutorial, true);
    SetActiveIfAlive(_MeltInstructionTutorial, false);
}

void TutorialManager::CompleteMeltInstructionTutorial() {
    SetActiveIfAlive(_MeltInstructionTutorial, false);
}

void TutorialManager::CompleteCleanInstructionTutorial() {
    SetActiveIfAlive(_CleanInstructionTutorial, false);
}

void TutorialManager::ShowZenModeTutorial() {
    const SavedData* record = SavedProgress("The custom design hint");
    if (record == nullptr || record->_ZenModeTutorial == 1) return;
    SetActiveIfAlive(_ZenModeTutorial, true);
    StepBackShapesHint();
}

void TutorialManager::CompleteZenModeTutorial() {
    SetActiveIfAlive(_ZenModeTutorial, false);
    ShowShapesHintWhenFree();
    SavedData* record = SavedProgress("The custom design hint");
    if (record == nullptr) return;
    record->_ZenModeTutorial = 1;
    SaveProgress();
}

void TutorialManager::ShowStep(int step, bool shown) const {
    // _TotalTutorialSteps is set apart from the list's length, so a step without an entry is
    // skipped here.
    if (step < 0 || step >= static_cast<int>(_TutorialSteps.size())) return;
    SetActiveIfAlive(_TutorialSteps[step], shown);
}

void TutorialManager::SetupTutorial() {
    SavedData* record = SavedProgress("The tutorial");
    if (record == nullptr) return;
    // Read to the end once, it opens at its first page again: an open panel
    // with no page would leave the player nothing to read or press.
    if (record->_TutorialStepCompleted > _TotalTutorialSteps) record->_TutorialStepCompleted = 0;
    // The bound is inclusive: a total of 5 means six pages, 0 to 5.
    for (int step = 0; step <= _TotalTutorialSteps; ++step) ShowStep(step, false);
    SetActiveIfAlive(_TutorialPanel, true);
    ShowStep(record->_TutorialStepCompleted, true);
}

void TutorialManager::ShowNextStep() {
    SavedData* record = SavedProgress("The tutorial");
    if (record == nullptr) return;
    const int step = record->_TutorialStepCompleted;
    if (step > _TotalTutorialSteps) {
        FinishTutorial();
        return;
    }
    ShowStep(step, false);
    // From page 5 of a total of 5 the record moves to 6, no page is shown, and FinishTutorial does
    // the saving. The next SetupTutorial finds 6 and starts at page 0.
    record->_TutorialStepCompleted = step + 1;
    if (step + 1 > _TotalTutorialSteps) {
        FinishTutorial();
        return;
    }
    ShowStep(step + 1, true);
    // The page reached is kept at once, so a player who leaves mid-way comes
    // back to it.
    SaveProgress();
}

void TutorialManager::CloseTutorial() { FinishTutorial(); }

// The panel closes even without a record. The colour hint is marked as learned too, so
// StartColorTutorial then goes by the number of completed levels alone.
void TutorialManager::FinishTutorial() {
    SavedData* record = SavedProgress("The tutorial");
    SetActiveIfAlive(_TutorialPanel, false);
    if (record == nullptr) return;
    record->_ColorTutorialCompleted = true;
    SaveProgress();
}

}  // namespace game
