#pragma once

#include <vector>

#include "content/levels/level_blueprint.h"

class LevelManager;
class ProductLevelPerLevel;
class SceneBuilder;
class UIColorWithLevel;

// The level catalogue with its level templates, and the interface items its
// per-level theming recolours and renames.
class CatalogueBuilder {
public:
    // The levels of the level folder (the --assets one when given), built;
    // each bad file is left out with one logged line.
    static std::vector<LevelBlueprint> LoadLevels();
    static LevelManager* Build(SceneBuilder& scene, const std::vector<LevelBlueprint>& levels,
                               UIColorWithLevel* themedColors, ProductLevelPerLevel* productText);
};
