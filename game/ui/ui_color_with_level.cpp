#include "game/ui/ui_color_with_level.h"

#include "engine/app/application.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ui/level_theme.h"

using namespace engine;

namespace game {

void UIColorWithLevel::Update() {
    // Authoring preview: outside a running game a set switch shows the
    // colours of the chosen level once.
    if (Application::isPlaying() || !_CheckColor) return;
    _CheckColor = false;
    ChangeColor(_SetDebugLevel - 1, static_cast<int>(_Levelcolors.size()));
}

void UIColorWithLevel::SetUI(int level, int maxLevel) {
    if (Application::isPlaying()) ChangeColor(LevelTheme::Index(level, maxLevel), maxLevel);
    _CheckColor = false;
}

void UIColorWithLevel::ChangeColor(int index, int maxLevel) {
    const int level = LevelTheme::Wrap(index, maxLevel);
    if (level < 0 || level >= static_cast<int>(_Levelcolors.size())) return;
    const Color colour = _Levelcolors[level];
    for (const Ref<Image>& image : _Images) {
        if (image) image->color = colour;
    }
    for (const Ref<Text>& text : _Texts) {
        if (text) text->color = colour;
    }
    for (const Ref<Text>& outlined : _Outlines) {
        if (outlined) outlined->outlineColor = colour;
    }
}

}  // namespace game
