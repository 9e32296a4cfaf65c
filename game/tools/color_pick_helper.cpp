#include "game/tools/color_pick_helper.h"

#include "engine/render/material.h"
#include "game/level_flow/game_manager.h"

using namespace engine;

namespace game {

void ColorPickHelper::SetColor() {
    if (_ColorMat && GameManager::Instance) GameManager::Instance->OnAreaTapped(_ColorMat->color);
}

}  // namespace game
