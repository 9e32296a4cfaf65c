#pragma once

#include <vector>

#include "services/tween/easing.h"

namespace game {

// A curve over progress 0..1: keys joined by straight lines, or, without
// keys, one of the tween library's eases (which may overshoot 1 in between,
// as back and elastic eases do). Outside its keys the end values hold.
class AnimationCurve {
public:
    struct Key {
        float time = 0.0f;
        float value = 0.0f;
    };

    AnimationCurve() = default;
    explicit AnimationCurve(Ease ease) : ease_(ease) {}
    // Sorted by time on the way in.
    explicit AnimationCurve(std::vector<Key> keys);

    float Evaluate(float time) const;

private:
    Ease ease_ = Ease::Linear;
    std::vector<Key> keys_;
};

}  // namespace game
