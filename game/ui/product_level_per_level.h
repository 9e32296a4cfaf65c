#pragma once

#include <string>
#include <vector>

#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"

using namespace engine;

namespace engine {
class Text;
}  // namespace engine

// Names the product of the level being played in an interface text.
class ProductLevelPerLevel : public MonoBehaviour {
public:
    std::vector<std::string> _LevelProductNames;
    Ref<Text> _ProductText;
    // -1 follows the saved level; any other value leaves the text alone.
    int _Level = -1;

    void SetUI();
    void ChangeText(int level);
};
