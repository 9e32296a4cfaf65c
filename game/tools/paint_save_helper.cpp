#include "game/tools/paint_save_helper.h"

#include "engine/core/game_object.h"
#include "services/paint/paintable_texture.h"

using namespace engine;

namespace game {

void PaintSaveHelper::Awake() {
    _SaveName = _ParentName + gameObject()->name;
    texture = GetComponent<PaintableTexture>();
}

void PaintSaveHelper::Start() {
    if (!texture) return;
    texture->SetSaveName(_SaveName);
    if (!_SaveFrom) texture->Load();
}

void PaintSaveHelper::SaveTexture() {
    if (texture) texture->Save();
}

}  // namespace game
