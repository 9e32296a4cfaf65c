#include "content/scenes/world/catalogue_builder.h"

#include "content/authoring/scene_builder.h"
#include "content/levels/level_builder.h"
#include "content/levels/level_folder.h"
#include "content/levels/level_template_builder.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "game/level_flow/level_manager.h"
#include "game/ui/material_per_level.h"
#include "game/ui/product_level_per_level.h"
#include "game/ui/ui_color_with_level.h"

using namespace engine;
using namespace game;

std::vector<LevelBlueprint> CatalogueBuilder::LoadLevels() {
    const std::filesystem::path folder = LevelFolder::BuiltIn();
    const LevelFolder::Result read = LevelFolder::Load(folder);
    for (const std::string& error : read.errors) Debug::LogError(error);
    if (read.levels.empty()) Debug::LogError(LevelFolder::NoValidLevel(folder.string()));
    std::vector<LevelBlueprint> levels;
    levels.reserve(read.levels.size());
    for (const LevelData& level : read.levels) levels.push_back(LevelBuilder::Build(level));
    return levels;
}

LevelManager* CatalogueBuilder::Build(SceneBuilder& scene,
                                      const std::vector<LevelBlueprint>& levels,
                                      UIColorWithLevel* themedColors,
                                      ProductLevelPerLevel* productText) {
    GameObject* object = scene.Root("LevelManager");
    auto* catalogue = object->AddComponent<LevelManager>();
    for (const LevelBlueprint& level : levels) {
        Transform* entry = LevelTemplateBuilder::Build(level, object->transform());
        catalogue->_LevelParents.emplace_back(entry);
        entry->gameObject()->AddComponent<MaterialPerLevel>();
    }
    catalogue->_UIColorScripts.emplace_back(themedColors);
    catalogue->_ProductTexts.emplace_back(productText);
    return catalogue;
}
