#include "game/tools/copy_color.h"

#include "engine/core/debug.h"
#include "engine/render/material.h"

using namespace engine;

namespace game {

void CopyColor::Update() {
    if (!_Copy) return;
    _Copy = false;
    if (_CopyFrom.size() != _CopyTo.size()) {
        Debug::LogError("Both List need to be of same length", this);
        return;
    }
    for (std::size_t i = 0; i < _CopyFrom.size(); ++i) {
        if (_CopyFrom[i] && _CopyTo[i]) _CopyTo[i]->color = _CopyFrom[i]->color;
    }
}

}  // namespace game
