#pragma once

namespace engine {
class Button;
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
};
