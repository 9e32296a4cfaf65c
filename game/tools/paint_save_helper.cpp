#include "game/tools/paint_save_helper.h"

#include "engine/core/game_object.h"
#include "services/paint/paintable_texture.h"

using namespace engine;

namespace game {

void PaintSaveHelper::Awake() {
    _SaveName = PaintName();
    texture = GetComponent<PaintableTexture>();
}

void PaintSaveHelper::Start() {
    if (!texture) return;
    texture->SetSaveName(_SaveName);
    if (!_SaveFrom) texture->Load();
}

std::string PaintSaveHelper::PaintName() const { return _ParentName + gameObject()->name; }

void PaintSaveHelper::SaveTexture() {
    if (texture) texture->Save();
}

}  // namespace game
