#include "game/ui/product_level_per_level.h"

#include "engine/app/player_prefs.h"
#include "engine/ui/text.h"
#include "game/level_flow/level_manager.h"
#include "game/persistence/data_strings.h"
#include "game/ui/level_theme.h"

using namespace engine;

namespace game {

void ProductLevelPerLevel::SetUI() {
    if (LevelManager::Instance && _Level == -1) ChangeText(LevelTheme::CurrentIndex());
}

void ProductLevelPerLevel::ChangeText(int level) {
    // Until the first level is finished the text keeps what the scene gave it.
    if (PlayerPrefs::GetInt(DataStrings::_Tutorial, 0) == 0) return;
    const int maxLevel = LevelManager::Instance ? LevelManager::Instance->_MaxLevel
                                                : static_cast<int>(_LevelProductNames.size());
    level = LevelTheme::Wrap(level, maxLevel);
    if (level < 0 || level >= static_cast<int>(_LevelProductNames.size()) || !_ProductText) return;
    _ProductText->text = _LevelProductNames[level];
}

}  // namespace game
