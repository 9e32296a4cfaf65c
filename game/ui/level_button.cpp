/*
 * Turns the saved progress into the look and behaviour of one map button, whose level number comes
 * from its holder's place in the row. Once progress is available, OnSaveFileLoaded binds the click
 * and SetVisual decides what is open, starred or newly unlocked. A tap and a resumed level both
 * end in StartLevel, which gives the screen to the level's display and then raises OnLevelChosen.
 * The resume request is one flag shared by all buttons, and the button of the saved current level
 * uses it up.
 */
#include "game/ui/level_button.h"

#include <algorithm>

#include "engine/core/behaviour.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/monetisation/ad_manager_kestrel.h"
#include "game/persistence/game_save_helper.h"
#include "game/persistence/saved_data.h"
#include "game/persistence/saved_progress.h"
#include "game/ui/ui_manager.h"
#include "services/tween/tweens.h"

using namespace engine;

namespace game {

namespace {

void SetActive(const Ref<GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

// Whether the next map goes straight back into the saved level; it lasts
// across the scene load and ends with the run.
bool& ResumeRequested() {
    static bool requested = false;
    // A static initialiser runs once, on the first call, so the hook is registered a single time
    // however often the flag is read.
    static const bool resetHookInstalled = [] {
        Runtime::SetResetHook("LevelButton", [] { requested = false; });
        return true;
    }();
    (void)resetHookInstalled;
    return requested;
}

}  // namespace

void LevelButton::OnEnable() {
    GameSaveHelper::OnSaveFileLoaded.Add(this, &LevelButton::OnSaveFileLoaded);
    // Gathered before OnSaveFileLoaded below can black the preview out. ShowUnlockAnim gives the
    // materials back by index, so both must walk the renderers in the same order.
    meshMats.clear();
    for (MeshRenderer* renderer :
         Holder()->gameObject()->GetComponentsInChildren<MeshRenderer>(true)) {
        meshMats.push_back(renderer->sharedMaterial());
    }
    // A button woken after the save component announced the progress (deep
    // in the interface, it wakes after the scene's roots) reads it now.
    if (GameSaveHelper::Instance) OnSaveFileLoaded();
}

void LevelButton::OnDisable() {
    GameSaveHelper::OnSaveFileLoaded.Remove(this, &LevelButton::OnSaveFileLoaded);
}

// The parent stands for the level in the row: its sibling index gives the level number, and the
// preview's renderers are searched from it. A button without a parent is its own holder.
Transform* LevelButton::Holder() const {
    Transform* holder = transform()->parent();
    return holder != nullptr ? holder : transform();
}

void LevelButton::OnSaveFileLoaded() {
    // SetVisual sets loaded only once it has a record, so a failed read is tried again at the next
    // announcement. Clearing the listeners below keeps such a repeat from binding the click twice.
    if (loaded) return;
    Button* button = GetComponentInParent<Button>(true);
    _Btn = button;
    if (button != nullptr) {
        // The scene's own bindings (the scroller's jump) stay.
        button->onClick.RemoveAllListeners();
        const Ref<LevelButton> self(this);
        button->onClick.AddListener([self] {
            if (self) self->OnMouseClicked();
        });
    }
    SetVisual();
}

// Looks one holder back in the row; the first level has index -1 there and gets false.
bool LevelButton::PreviousIsSpecial() const {
    const Transform* holder = Holder();
    const Transform* row = holder->parent();
    const int index = holder->GetSiblingIndex() - 1;
    if (row == nullptr || index < 0) return false;
    const LevelButton* previous =
        row->GetChild(index)->gameObject()->GetComponentInChildren<LevelButton>(true);
    return previous != nullptr && previous->_IsSpecialLevel;
}

void LevelButton::SetVisual() {
    SavedData* record = SavedProgress("The level map");
    if (record == nullptr) return;
    const int completed = record->_LevelsCompleted;
    level = Holder()->GetSiblingIndex() + 1;
    // With 5 levels completed, levels 1 to 5 are open, and level 6 only if level 5 is special.
    bool open = level <= 2 || level <= completed;
    // A special level at the frontier keeps the way on open: the level after
    // it can be played before the video is watched.
    if (!open && level == completed + 1 && PreviousIsSpecial()) {
        open = true;
        // The unlock animation moves on too: if the record still names level 5 as new, it now
        // names 6.
        if (record->newLevelUnlocked == level - 1) record->newLevelUnlocked = level;
    }
    const auto& byVideo = record->_SpecialLevelsUnlocked;
    if (std::find(byVideo.begin(), byVideo.end(), level) != byVideo.end()) {
        // Must be known before ShowLocked, which shows or hides the video offer by it.
        specialLevelUnlocked = true;
    }
    unlocked = open;
    ShowLocked(!open);
    if (!isBonusLevel && !_IsSpecialLevel) ShowStars(*record);
    if (_CustomDesignLevel) SetActive(_Stars, false);
    if (level > 2 && record->newLevelUnlocked != -1 && record->newLevelUnlocked == level) {
        BlackOut();
        StartCoroutine(ShowUnlockAnim());
        // -1 means no level is waiting for its animation. Saving it at once keeps the animation
        // from playing again on the next map.
        record->newLevelUnlocked = -1;
        SaveProgress();
    }
    if (_CustomDesignLevel) EnablePainting(open);
    const int current = record->_CurrentLevel;
    loaded = true;
    if (ResumeRequested() && open && level == current) {
        ResumeRequested() = false;
        // Called directly because OnMouseClicked would overwrite the saved _CreatingCustomDesign
        // with this button's own kind.
        StartLevel();
        return;
    }
    // A new player goes straight into the first level.
    if (level == 1 && completed <= 1 && (current == 0 || current == 1) && _Btn &&
        !ResumeRequested()) {
        // Pressed through the Button, so that the scene's own bindings run along with
        // OnMouseClicked.
        _Btn->onClick.Invoke();
    }
}

void LevelButton::ResumeOnNextMap() { ResumeRequested() = true; }

void LevelButton::ForgetResume() { ResumeRequested() = false; }

// The first child is active only while the level is locked. Opening gives no colours back here;
// ShowUnlockAnim does that from meshMats.
void LevelButton::ShowLocked(bool locked) const {
    if (transform()->childCount() > 0) transform()->GetChild(0)->gameObject()->SetActive(locked);
    if (!locked) {
        if (_IsSpecialLevel) SetActive(_AdBtn, !specialLevelUnlocked);
        return;
    }
    if (_IsSpecialLevel) SetActive(_AdBtn, false);
    BlackOut();
}

void LevelButton::BlackOut() const {
    if (_BlackMat) {
        for (MeshRenderer* renderer :
             Holder()->gameObject()->GetComponentsInChildren<MeshRenderer>(true)) {
            renderer->SetSharedMaterial(_BlackMat);
        }
    }
    if (isBonusLevel && _BonusImg) _BonusImg->color = Color(0.0f, 0.0f, 0.0f, 1.0f);
}

void LevelButton::ShowStars(const SavedData& record) const {
    const int index = level - 1;
    // A level beyond the end of the saved list counts as having no stars. With 2 stars, entries 0
    // and 1 of starsList show and the rest are hidden.
    const int stars = index >= 0 && index < static_cast<int>(record._CompleteLevels.size())
                          ? record._CompleteLevels[static_cast<std::size_t>(index)]._StarsAcquired
                          : 0;
    SetActive(_Stars, stars != 0);
    for (std::size_t i = 0; i < starsList.size(); ++i) {
        SetActive(starsList[i], static_cast<int>(i) < stars);
    }
}

void LevelButton::EnablePainting(bool enabled) const {
    for (const Ref<Behaviour>& part : paintingState) {
        if (part) part->SetEnabled(enabled);
    }
}

Routine LevelButton::ShowUnlockAnim() {
    unlockAnimating_ = true;
    // Held as Refs and tested again before use, since a renderer may go during the waits. Ten
    // renderers take 0.75 + 10 * 0.05 = 1.25 s, and a bonus picture adds 0.2 s.
    std::vector<Ref<MeshRenderer>> renderers;
    for (MeshRenderer* renderer :
         Holder()->gameObject()->GetComponentsInChildren<MeshRenderer>(true)) {
        renderers.emplace_back(renderer);
    }
    co_await WaitForSeconds{kUnlockPause};
    if (isBonusLevel && _BonusImg) {
        _BonusImg->type = Image::Type::Filled;
        _BonusImg->fillAmount = 0.0f;
        _BonusImg->color = Color::white();
        Tweens::FillAmount(_BonusImg.get(), 1.0f, kBonusFillTime);
        co_await WaitForSeconds{kBonusFillTime};
    }
    for (std::size_t i = 0; i < renderers.size(); ++i) {
        if (renderers[i] && i < meshMats.size()) renderers[i]->SetSharedMaterial(meshMats[i]);
        co_await WaitForSeconds{kRendererStep};
    }
    // Shown afresh, so that the effect plays again for this level.
    SetActive(_LevelUnlockParticle, false);
    SetActive(_LevelUnlockParticle, true);
    unlockAnimating_ = false;
}

void LevelButton::OnMouseClicked() {
    // A special level needs both: to be open by progress and to be unlocked by video.
    if (!unlocked || (_IsSpecialLevel && !specialLevelUnlocked)) return;
    SavedData* record = SavedProgress("Starting a level from the map");
    if (record == nullptr) return;
    record->_CreatingCustomDesign = _CustomDesignLevel;
    StartLevel();
}

void LevelButton::StartLevel() const {
    // Checked before the hand-over, so that with no listener the map stays on screen.
    if (OnLevelChosen.empty()) {
        Debug::LogError("Level " + std::to_string(level) + " cannot start: nothing starts levels");
        return;
    }
    HandOverToLevel(_UIManager.get(), _LevelSelectCam.get());
    OnLevelChosen.Invoke(level, isBonusLevel, _IsSpecialLevel);
}

void LevelButton::HandOverToLevel(UIManager* display, GameObject* mapCamera) {
    if (mapCamera != nullptr) mapCamera->SetActive(false);
    if (display == nullptr) return;
    display->gameObject()->SetActive(true);
    // The display is activated first, then its start button is pressed as if by the player.
    if (display->_StartBtn) display->_StartBtn->onClick.Invoke();
}

void LevelButton::UnlockThisSpecialLevel() {
    // The video ends later, when this button may be gone, so both callbacks test the Ref first.
    const Ref<LevelButton> self(this);
    const auto completed = [self] {
        if (!self) return;
        self->specialLevelUnlocked = true;
        SetActive(self->_AdBtn, false);
        // The record does not list the level yet; SetVisual relies on the flag set above.
        self->SetVisual();
        SavedData* record = SavedProgress("Unlocking a special level");
        if (record == nullptr) return;
        auto& byVideo = record->_SpecialLevelsUnlocked;
        // A level already listed is neither added twice nor saved again.
        if (std::find(byVideo.begin(), byVideo.end(), self->level) != byVideo.end()) return;
        byVideo.push_back(self->level);
        SaveProgress();
    };
    const auto failed = [self] {
        if (self) self->OnVideoFailed();
    };
    ADManagerKestrel* ads = ADManagerKestrel::Instance.get();
    // No ad manager counts as a failed video, so the player still gets the notice.
    if (ads == nullptr) {
        failed();
        return;
    }
    ads->ShowRewardedAd(completed, failed);
}

void LevelButton::OnVideoFailed() {
    UIManager* display = _UIManager.get();
    if (display == nullptr) return;
    if (display->isActiveAndEnabled()) {
        display->OnRewardedAdFailToLoad();
        return;
    }
    // At the map the display is put away, and its notice with its timer:
    // the button shows the display's notice for as long itself.
    if (noticeRoutine_) StopCoroutine(noticeRoutine_);
    // An earlier notice was stopped first, or its timer would hide this one too soon.
    noticeRoutine_ = StartCoroutine(ShowFailureNotice(*display));
}

Routine LevelButton::ShowFailureNotice(const UIManager& display) {
    // Copied before the wait, so that hiding the notice does not depend on the display still being
    // there.
    const std::vector<Ref<GameObject>> notice = display._AdFailToShowPanel;
    const float seconds = display._AdFailPanelTime;
    for (const Ref<GameObject>& item : notice) SetActive(item, true);
    co_await WaitForSeconds{seconds};
    for (const Ref<GameObject>& item : notice) SetActive(item, false);
}

}  // namespace game
