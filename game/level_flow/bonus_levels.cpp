#include "game/level_flow/bonus_levels.h"

#include "engine/render/sprite.h"

namespace game {

std::shared_ptr<engine::Sprite> BonusLevels::PictureFor(int bonusLevelsCompleted) const {
    if (_BonusLevelImages.empty()) return nullptr;
    const int count = static_cast<int>(_BonusLevelImages.size());
    // The saved count is never negative; a damaged one still picks a picture.
    const int index = ((bonusLevelsCompleted % count) + count) % count;
    return _BonusLevelImages[static_cast<std::size_t>(index)];
}

}  // namespace game
