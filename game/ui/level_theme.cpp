#include "game/ui/level_theme.h"

#include "game/level_flow/level_manager.h"
#include "game/persistence/game_save_helper.h"

using namespace engine;

namespace game {

int LevelTheme::Index(int currentLevel, int maxLevel) {
    if (maxLevel <= 0) return -1;
    // Saved levels are 1 and above; a stranger value still lands in the list.
    int remainder = currentLevel % maxLevel;
    if (remainder < 0) remainder += maxLevel;
    return Wrap(remainder - 1, maxLevel);
}

int LevelTheme::CurrentIndex() {
    if (!LevelManager::Instance || !GameSaveHelper::Instance) return -1;
    return Index(GameSaveHelper::Instance->_SavedData._CurrentLevel,
                 LevelManager::Instance->_MaxLevel);
}

}  // namespace game
