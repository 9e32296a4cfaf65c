#pragma once

#include <vector>

#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

// Recolours a group of interface elements with the colour of the level
// being played: one colour per catalogue level, in level order.
class UIColorWithLevel : public engine::MonoBehaviour {
public:
    std::vector<engine::Color> _Levelcolors;
    std::vector<engine::Ref<engine::Image>> _Images;
    std::vector<engine::Ref<engine::Text>> _Texts;
    // Texts whose outline takes the colour (the toolkit's outline is a
    // setting of the text).
    std::vector<engine::Ref<engine::Text>> _Outlines;
    bool _CheckColor = false;
    int _SetDebugLevel = 1;

    void Update() override;
    // At every level start: `level` is the level being played, `maxLevel`
    // the number of levels in the catalogue.
    void SetUI(int level, int maxLevel);
    // Entry `index` of a list read as `maxLevel` long; a negative index names
    // the last entry.
    void ChangeColor(int index, int maxLevel);
};

}  // namespace game
