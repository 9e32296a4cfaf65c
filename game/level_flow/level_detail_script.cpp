#include "game/level_flow/level_detail_script.h"

void LevelDetailScript::Start() {
    if (_CarvedPiece) _CarvedStartPos = _CarvedPiece->transform()->position();
    if (_FilledPiece) _FilledStartPos = _FilledPiece->position();
}
