#include "content/scenes/world/catalogue_builder.h"

#include "content/authoring/scene_builder.h"
#include "content/levels/placeholder_levels.h"
#include "engine/core/game_object.h"
#include "game/level_flow/level_manager.h"
#include "game/ui/material_per_level.h"
#include "game/ui/product_level_per_level.h"
#include "game/ui/ui_color_with_level.h"

using namespace engine;

LevelManager* CatalogueBuilder::Build(SceneBuilder& scene, UIColorWithLevel* themedColors,
                                      ProductLevelPerLevel* productText) {
    GameObject* object = scene.Root("LevelManager");
    auto* catalogue = object->AddComponent<LevelManager>();
    for (Transform* level : PlaceholderLevels::Build(object->transform())) {
        catalogue->_LevelParents.emplace_back(level);
        level->gameObject()->AddComponent<MaterialPerLevel>();
    }
    catalogue->_UIColorScripts.emplace_back(themedColors);
    catalogue->_ProductTexts.emplace_back(productText);
    return catalogue;
}
