#include "game/level_flow/level_detail_script.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"

using namespace engine;

namespace game {

void LevelDetailScript::Start() {
    if (_CarvedPiece) _CarvedStartPos = _CarvedPiece->transform()->position();
    if (!_FilledPiece) return;
    _FilledStartPos = _FilledPiece->position();
    _FilledStartRotation = _FilledPiece->localRotation();
    _FilledStartScale = _FilledPiece->localScale();
}

}  // namespace game
