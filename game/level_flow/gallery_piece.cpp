#include "game/level_flow/gallery_piece.h"

#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/null_safe.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture2d.h"
#include "game/level_flow/gallery_paint.h"
#include "game/tools/paint_save_helper.h"
#include "services/paint/paintable_texture.h"

using namespace engine;

namespace game {

void GalleryPiece::ShowOnWall() {
    if (waking_ || !_Painted || !gameObject()->activeInHierarchy()) return;
    waking_ = true;
    StartCoroutine(WakePaint());
}

Routine GalleryPiece::WakePaint() {
    for (int frame = 0; frame <= transform()->GetSiblingIndex(); ++frame) co_await NextFrame{};
    // Without paint the copy stays asleep, and shows nothing.
    if (!_Painted || !PutOnWallPaint()) co_return;
    _Painted->SetActive(true);
    SetActiveIfAlive(_Picture, false);
}

// While the copy still sleeps its areas' own paint and save helper are
// switched off, so they never make (or load) paint of a full size.
bool GalleryPiece::PutOnWallPaint() {
    bool anyPaint = false;
    for (PaintSaveHelper* area : _Painted->GetComponentsInChildren<PaintSaveHelper>(true)) {
        area->SetEnabled(false);
        auto* paint = area->GetComponent<PaintableTexture>();
        auto* renderer = area->GetComponent<MeshRenderer>();
        if (paint == nullptr || renderer == nullptr) continue;
        paint->SetEnabled(false);
        std::shared_ptr<Texture2D> shown = GalleryPaint::For(area->PaintName(), *paint);
        if (!shown) continue;
        renderer->material()->mainTexture = std::move(shown);
        anyPaint = true;
    }
    return anyPaint;
}

bool GalleryPiece::showsPaint() const { return _Painted && _Painted->activeSelf(); }

}  // namespace game
