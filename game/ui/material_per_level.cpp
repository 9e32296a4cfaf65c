#include "game/ui/material_per_level.h"

#include "engine/app/application.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game/ui/level_theme.h"

using namespace engine;

namespace game {

void MaterialPerLevel::Update() {
    if (Application::isPlaying() || !_CheckForMat) return;
    _CheckForMat = false;
    ChangeMat(_SetDebugLevel - 1, static_cast<int>(_LevelMats.size()));
}

void MaterialPerLevel::SetUI(int level, int maxLevel) {
    if (Application::isPlaying()) ChangeMat(LevelTheme::Index(level, maxLevel), maxLevel);
    _CheckForMat = false;
}

void MaterialPerLevel::ChangeMat(int index, int maxLevel) {
    const int level = LevelTheme::Wrap(index, maxLevel);
    if (level < 0 || level >= static_cast<int>(_LevelMats.size()) || !_LevelMats[level]) return;
    for (const Ref<MeshRenderer>& renderer : _MeshRends) {
        // Each renderer gets its own copy, so a later tint of one piece
        // leaves the level's material alone.
        if (renderer) renderer->SetSharedMaterial(std::make_shared<Material>(*_LevelMats[level]));
    }
}

}  // namespace game
