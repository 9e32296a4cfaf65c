#include "game/ui/level_theme.h"

namespace game {

int LevelTheme::Index(int currentLevel, int maxLevel) {
    if (maxLevel <= 0) return -1;
    // Saved levels are 1 and above; a stranger value still lands in the list.
    int remainder = currentLevel % maxLevel;
    if (remainder < 0) remainder += maxLevel;
    return Wrap(remainder - 1, maxLevel);
}

}  // namespace game
