#pragma once

class LevelManager;
class ProductLevelPerLevel;
class SceneBuilder;
class UIColorWithLevel;

// The level catalogue with its level templates, and the interface items its
// per-level theming recolours and renames.
class CatalogueBuilder {
public:
    static LevelManager* Build(SceneBuilder& scene, UIColorWithLevel* themedColors,
                               ProductLevelPerLevel* productText);
};
