#include "game/tools/color_pick_helper.h"

#include "engine/render/material.h"

using namespace engine;

namespace game {

void ColorPickHelper::SetColor() {
    if (_ColorMat) OnColorChosen.Invoke(_ColorMat->color);
}

}  // namespace game
