#include "game/ui/ui_color_with_level.h"

#include "engine/app/application.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/level_flow/level_manager.h"
#include "game/ui/level_theme.h"

using namespace engine;

namespace game {

void UIColorWithLevel::Update() {
    // Authoring preview: outside a running game a set switch shows the
    // colours of the chosen level once.
    if (Application::isPlaying() || !_CheckColor) return;
    _CheckColor = false;
    ChangeColor(_SetDebugLevel - 1);
}

void UIColorWithLevel::SetUI() {
    if (LevelManager::Instance && Application::isPlaying()) ChangeColor(LevelTheme::CurrentIndex());
    _CheckColor = false;
}

void UIColorWithLevel::ChangeColor(int level) {
    const int maxLevel = LevelManager::Instance ? LevelManager::Instance->_MaxLevel
                                                : static_cast<int>(_Levelcolors.size());
    level = LevelTheme::Wrap(level, maxLevel);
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
