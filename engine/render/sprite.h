#pragma once

#include <memory>

#include "engine/math/vector2.h"
#include "engine/math/vector4.h"
#include "engine/render/texture2d.h"

namespace engine {

// A picture (or a part of a texture) shown by images and sprite renderers.
// `border` (left, bottom, right, top, in pixels) marks the part that keeps its
// size when a sliced image is stretched.
struct Sprite {
    std::shared_ptr<Texture2D> texture;
    // Pixel rectangle within the texture: x, y (from the bottom), width, height.
    Vector4 rect;
    Vector4 border;
    float pixelsPerUnit = 100.0f;

    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture,
                                          Vector4 border = Vector4{}) {
        auto sprite = std::make_shared<Sprite>();
        sprite->rect = Vector4(0, 0, static_cast<float>(texture->width()),
                               static_cast<float>(texture->height()));
        sprite->texture = std::move(texture);
        sprite->border = border;
        return sprite;
    }
};

}  // namespace engine
