#include "game/level_flow/gallery_piece.h"

#include <filesystem>

#include "engine/core/game_object.h"
#include "engine/core/null_safe.h"
#include "engine/core/transform.h"
#include "game/tools/paint_save_helper.h"
#include "services/paint/paint_file.h"

using namespace engine;

namespace game {

namespace {

// The save helpers have named their paint: they did as they woke.
bool AnyPaintSaved(GameObject& painted) {
    for (const PaintSaveHelper* area : painted.GetComponentsInChildren<PaintSaveHelper>(true)) {
        if (!PaintFile::IsValidName(area->_SaveName)) continue;
        std::error_code ignored;
        if (std::filesystem::is_regular_file(PaintFile::PathFor(area->_SaveName), ignored)) {
            return true;
        }
    }
    return false;
}

}  // namespace

void GalleryPiece::Start() {
    if (_Painted) StartCoroutine(WakePaint());
}

Routine GalleryPiece::WakePaint() {
    for (int frame = 0; frame <= transform()->GetSiblingIndex(); ++frame) co_await NextFrame{};
    _Painted->SetActive(true);
    // Without paint the copy goes back to sleep before its first frame,
    // so nothing is read.
    if (!AnyPaintSaved(*_Painted)) {
        _Painted->SetActive(false);
        co_return;
    }
    SetActiveIfAlive(_Picture, false);
}

bool GalleryPiece::showsPaint() const { return _Painted && _Painted->activeSelf(); }

}  // namespace game
