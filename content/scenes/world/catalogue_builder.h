#pragma once

#include <vector>

#include "content/levels/level_blueprint.h"

namespace game {
class LevelManager;
class ProductLevelPerLevel;
}  // namespace game
class SceneBuilder;
namespace game {
class UIColorWithLevel;
}  // namespace game

// The level catalogue with its level templates, and the interface items its
// per-level theming recolours and renames.
class CatalogueBuilder {
public:
    // The levels of the level folder (the --assets one when given), built,
    // in the order of their numbers; the folder is read once a run and each
    // bad file is left out with one logged line.
    static std::vector<LevelBlueprint> LoadLevels();
    static game::LevelManager* Build(SceneBuilder& scene, const std::vector<LevelBlueprint>& levels,
                                     game::UIColorWithLevel* themedColors,
                                     game::ProductLevelPerLevel* productText);
};
