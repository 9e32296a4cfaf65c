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

    void SetUI();
    void ChangeText(int level);
};

}  // namespace game
