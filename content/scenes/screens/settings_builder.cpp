#include "content/scenes/screens/settings_builder.h"

#include "content/scenes/screens/screen_style.h"

using namespace engine;

RectTransform* SettingsBuilder::Build(Transform* canvas) {
    return ScreenStyle::EmptyPanel("SettingsPanel", canvas);
}
