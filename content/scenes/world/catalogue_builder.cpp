#include "content/scenes/world/catalogue_builder.h"

#include <map>
#include <memory>
#include <string>

#include "content/authoring/scene_builder.h"
#include "content/levels/level_builder.h"
#include "content/levels/level_folder.h"
#include "content/levels/level_template_builder.h"
#include "content/prefabs/level_themes.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game/level_flow/level_detail_script.h"
#include "game/level_flow/level_manager.h"
#include "game/ui/material_per_level.h"
#include "game/ui/product_level_per_level.h"
#include "game/ui/ui_color_with_level.h"

using namespace engine;
using namespace game;

std::vector<LevelBlueprint> CatalogueBuilder::LoadLevels() {
    // Read once a run: each scene load builds from the same checked files,
    // and a bad file's line is said by the first.
    const LevelFolder::Result& read = LevelFolder::ThisRun();
    for (const std::string& error : LevelFolder::UnreportedErrors()) Debug::LogError(error);
    std::vector<LevelBlueprint> levels;
    levels.reserve(read.levels.size());
    for (const LevelData& level : read.levels) levels.push_back(LevelBuilder::Build(level));
    return levels;
}

namespace {

// The mould is matte plaster in its theme's pastel.
constexpr float kMouldSmoothness = 0.25f;

// The theming lists, one entry per slot of the catalogue: each level's own
// theme and product name from its file, the first theme for a gap (never
// played).
struct ThemeLists {
    std::vector<Color> interface;
    std::vector<std::shared_ptr<Material>> moulds;
    std::vector<std::string> products;
};

ThemeLists ListsFor(const std::vector<LevelBlueprint>& levels) {
    // One material per theme, shared by the lists; each mould takes its own
    // copy when its level starts.
    std::map<std::string, std::shared_ptr<Material>> mouldOf;
    for (const LevelThemes::Entry& theme : LevelThemes::Entries()) {
        auto material = Material::Create(theme.mould);
        material->smoothness = kMouldSmoothness;
        mouldOf[theme.name] = std::move(material);
    }
    const LevelThemes::Entry& gap = LevelThemes::Entries().front();
    const auto slots = static_cast<std::size_t>(LevelBuilder::CatalogueSlots(levels));
    ThemeLists lists{std::vector<Color>(slots, gap.interface),
                     std::vector<std::shared_ptr<Material>>(slots, mouldOf[gap.name]),
                     std::vector<std::string>(slots)};
    for (const LevelBlueprint& level : levels) {
        // Level files are checked against the table, so the theme is known.
        const LevelThemes::Entry theme = LevelThemes::Find(level.data.theme).value_or(gap);
        const auto slot = static_cast<std::size_t>(level.data.number - 1);
        lists.interface[slot] = theme.interface;
        lists.moulds[slot] = mouldOf[theme.name];
        lists.products[slot] = level.data.product;
    }
    return lists;
}

// The played level is a copy of its template, so the template's own theming
// component (pointing at its own mould) comes with the copy.
void ThemeMould(Transform* entry, const std::vector<std::shared_ptr<Material>>& moulds) {
    auto* themed = entry->gameObject()->AddComponent<MaterialPerLevel>();
    themed->_LevelMats = moulds;
    const auto* details = entry->gameObject()->GetComponent<LevelDetailScript>();
    if (details != nullptr && details->_CarvedPiece) {
        themed->_MeshRends.emplace_back(details->_CarvedPiece->GetComponent<MeshRenderer>());
    }
}

}  // namespace

LevelManager* CatalogueBuilder::Build(SceneBuilder& scene,
                                      const std::vector<LevelBlueprint>& levels,
                                      UIColorWithLevel* themedColors,
                                      ProductLevelPerLevel* productText) {
    GameObject* object = scene.Root("LevelManager");
    auto* catalogue = object->AddComponent<LevelManager>();
    const ThemeLists lists = ListsFor(levels);
    // Entry i is the level numbered i + 1; a gap stays empty.
    catalogue->_LevelParents.resize(static_cast<std::size_t>(LevelBuilder::CatalogueSlots(levels)));
    for (const LevelBlueprint& level : levels) {
        Transform* entry = LevelTemplateBuilder::Build(level, object->transform());
        catalogue->_LevelParents[static_cast<std::size_t>(level.data.number - 1)] = entry;
        ThemeMould(entry, lists.moulds);
    }
    if (themedColors != nullptr) themedColors->_Levelcolors = lists.interface;
    if (productText != nullptr) productText->_LevelProductNames = lists.products;
    catalogue->_UIColorScripts.emplace_back(themedColors);
    catalogue->_ProductTexts.emplace_back(productText);
    return catalogue;
}
