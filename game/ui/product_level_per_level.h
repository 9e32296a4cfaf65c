#pragma once

#include <string>
#include <vector>

#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class Text;
}  // namespace engine

namespace game {

// Names the product of the level being played in an interface text.
class ProductLevelPerLevel : public engine::MonoBehaviour {
public:
    std::vector<std::string> _LevelProductNames;
    engine::Ref<engine::Text> _ProductText;
    // -1 follows the saved level; any other value leaves the text alone.
    int _Level = -1;

    // At every level start: `level` is the level being played, `maxLevel`
    // the number of levels in the catalogue.
    void SetUI(int level, int maxLevel);
    // Entry `index` of a list read as `maxLevel` long; a negative index names
    // the last entry.
    void ChangeText(int index, int maxLevel);
};

}  // namespace game
