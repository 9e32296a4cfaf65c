#include "game/ui/product_level_per_level.h"

#include "engine/app/player_prefs.h"
#include "engine/ui/text.h"
#include "game/persistence/data_strings.h"
#include "game/ui/level_theme.h"

using namespace engine;

namespace game {

void ProductLevelPerLevel::SetUI(int level, int maxLevel) {
    if (_Level == -1) ChangeText(LevelTheme::Index(level, maxLevel), maxLevel);
}

void ProductLevelPerLevel::ChangeText(int index, int maxLevel) {
    // Until the first level is finished the text keeps what the scene gave it.
    if (PlayerPrefs::GetInt(DataStrings::_Tutorial, 0) == 0) return;
    const int level = LevelTheme::Wrap(index, maxLevel);
    if (level < 0 || level >= static_cast<int>(_LevelProductNames.size()) || !_ProductText) return;
    _ProductText->text = _LevelProductNames[level];
}

}  // namespace game
