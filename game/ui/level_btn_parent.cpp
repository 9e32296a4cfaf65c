#include "game/ui/level_btn_parent.h"

#include "engine/core/game_object.h"
#include "game/ui/level_button.h"

using namespace engine;

namespace game {

void LevelBtnParent::Awake() {
    LevelButton* button = GetComponentInChildren<LevelButton>(true);
    _BtnScript = button;
    if (button == nullptr) return;
    button->_CustomDesignLevel = _CustomDesignLevel;
    button->isBonusLevel = isBonusLevel;
    // The stars show once the saved progress says how many were earned.
    if (button->_Stars) button->_Stars->SetActive(false);
}

}  // namespace game
