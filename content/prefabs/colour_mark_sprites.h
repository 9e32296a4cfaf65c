#pragma once

#include <memory>
#include <vector>

#include "content/prefabs/ball_palette.h"
#include "game/ui/colour_marks.h"

namespace engine {
struct Sprite;
}  // namespace engine

// The small shapes of the colour-marks setting, drawn in code (white on
// clear, so the image or material tints them).
class ColourMarkSprites {
public:
    static std::shared_ptr<engine::Sprite> For(BallPalette::Mark mark);
    // An exclamation mark, drawn the same way, for the badges that warn.
    static std::shared_ptr<engine::Sprite> Exclamation();
    // Every colour of the game's palette with its mark.
    static std::vector<game::ColourMarks::Mark> Palette();
};
