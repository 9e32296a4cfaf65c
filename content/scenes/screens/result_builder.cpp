#include "content/scenes/screens/result_builder.h"

#include "content/scenes/screens/screen_style.h"
#include "engine/render/material.h"

using namespace engine;

ResultBuilder::Parts ResultBuilder::Build(Transform* canvas) {
    ScreenStyle::EmptyPanel("ResultPanel", canvas);
    Parts result;
    result.happyEmoji = Material::Create(Color::yellow(), ShaderKind::Unlit);
    result.sadEmoji = Material::Create(Color(0.4f, 0.5f, 0.9f, 1.0f), ShaderKind::Unlit);
    return result;
}
