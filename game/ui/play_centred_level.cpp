/*
 * Asks the row each frame for its middle item and shows the pill while that item's button passes
 * Playable. Enter and the pill both end in Play, which looks the button up afresh and fires the
 * button's own click handlers.
 */
#include "game/ui/play_centred_level.h"

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "game/ui/level_button.h"
#include "game/ui/scroll_swipe_controller.h"

using namespace engine;

namespace game {

namespace {

bool Playable(const LevelButton* button) {
    return button != nullptr && button->loaded && button->unlocked &&
           (!button->_IsSpecialLevel || button->specialLevelUnlocked);
}

}  // namespace

// CentredItem gives 0 even for an empty row, so the child count is checked here; callers must
// expect null.
LevelButton* PlayCentredLevel::Centred() const {
    if (!_Row) return nullptr;
    const Transform* row = _Row->transform();
    const int item = _Row->CentredItem();
    if (item < 0 || item >= row->childCount()) return nullptr;
    return row->GetChild(item)->gameObject()->GetComponentInChildren<LevelButton>();
}

void PlayCentredLevel::LateUpdate() {
    const bool shown = Playable(Centred());
    // The face must not carry this component: an inactive object gets no LateUpdate to show it
    // again.
    if (_Face && _Face->activeSelf() != shown) _Face->SetActive(shown);
    // On a desktop, Enter presses the main action as the arrows turn the row.
    if (shown && Input::GetKeyDown(KeyCode::Return)) Play();
}

void PlayCentredLevel::Play() {
    LevelButton* button = Centred();
    if (!Playable(button) || !button->_Btn) return;
    button->_Btn->onClick.Invoke();
}

}  // namespace game
