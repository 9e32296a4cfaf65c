#pragma once

#include <memory>

#include "engine/math/color.h"
#include "engine/math/vector2.h"

namespace engine {
class Button;
struct Sprite;
class Transform;
}  // namespace engine

// The level screen's side controls: round icon buttons with a short label
// under each, in three groups kept to the corners, clear of the title, the
// stage row, the target circle, the mould and the wheel. Playing the level
// again (Restart, Retry) stands in the top right; the choice of shapes and
// moving on (Skip, paid with a video) in the bottom right; leaving the level
// (Free Play, Reset) in the bottom left. Skip and Reset open a yes-or-no card first: the
// scene binds their calls to the cards' yes buttons.
class SideControlsBuilder {
public:
    struct Parts {
        engine::Button* restartBtn = nullptr;
        engine::Button* retryBtn = nullptr;
        engine::Button* skipBtn = nullptr;
        engine::Button* shapesBtn = nullptr;
        engine::Button* customDesignBtn = nullptr;
        engine::Button* resetBtn = nullptr;
        engine::Button* confirmSkipBtn = nullptr;
        engine::Button* confirmResetBtn = nullptr;
    };

    // The buttons go among the display's `items`, the shapes among the
    // controls of the fill (`fillControls`); the cards over the whole
    // `canvas`, above the level screen.
    static Parts Build(engine::Transform* items, engine::Transform* fillControls,
                       engine::Transform* canvas);
    // One more round button of the same look, for a control another screen
    // adds beside these.
    static engine::Button* AddRoundButton(engine::Transform* parent, const char* name,
                                          const char* label, std::shared_ptr<engine::Sprite> icon,
                                          engine::Color colour, engine::Vector2 anchor,
                                          engine::Vector2 position);
};
