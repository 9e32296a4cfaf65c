#pragma once

#include <memory>
#include <string>

#include "engine/math/color.h"

namespace engine {
struct Sprite;
}  // namespace engine

// The shop's pictures of the fill items, drawn in code: white with grey
// shading, so the image's colour tints them and the shading gives them
// their depth. The item is known by its shape's name ("Cube", or the
// template's "Ball_Cube"); a shape without a picture of its own is drawn
// as a ball.
class FillItemIcons {
public:
    static std::shared_ptr<engine::Sprite> For(const std::string& shape);
    // The ball colour the shape is shown in, each one its own.
    static engine::Color TintFor(const std::string& shape);
    // The shape's name for the player: the template's name without "Ball_".
    static std::string DisplayName(const std::string& templateName);
    // The mark of the button that opens the shop: a ball, a peak and a
    // block together.
    static std::shared_ptr<engine::Sprite> ShapesMark();
};
