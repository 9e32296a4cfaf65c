#pragma once

#include <memory>
#include <vector>

#include "engine/core/mono_behaviour.h"

namespace engine {
struct Sprite;
}  // namespace engine

namespace game {

// The pictures of the bonus reveal; the reveal shows the one that follows
// the number of bonus levels completed so far.
class BonusLevels : public engine::MonoBehaviour {
public:
    std::vector<std::shared_ptr<engine::Sprite>> _BonusLevelImages;

    // The picture after `bonusLevelsCompleted` bonus levels, the list taken
    // round again once every picture was shown; none when there are none.
    std::shared_ptr<engine::Sprite> PictureFor(int bonusLevelsCompleted) const;
};

}  // namespace game
