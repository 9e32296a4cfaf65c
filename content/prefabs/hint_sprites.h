#pragma once

#include <memory>

#include "engine/math/vector2.h"

namespace engine {
struct Sprite;
}  // namespace engine

// The pictures of the hints, drawn in code: white with dark outlines, so
// they read on the cream backdrop, the pastel moulds and the balls alike.
class HintSprites {
public:
    // A hand pointing up with its index finger.
    static std::shared_ptr<engine::Sprite> Hand(int size = 256);
    // Where the fingertip lies in the hand's picture (0..1, y up): the point
    // a hint puts on the spot it means.
    static constexpr engine::Vector2 kFingertip{0.40f, 0.95f};
    // The melt tool seen from above: a hot plate with its handle.
    static std::shared_ptr<engine::Sprite> Iron(int size = 256);
    // The blower seen from the front: a fan in its round guard.
    static std::shared_ptr<engine::Sprite> Blower(int size = 256);
    // A plain white question mark, for the Help button.
    static std::shared_ptr<engine::Sprite> Question(int size = 128);
};
