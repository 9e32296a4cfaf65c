#include "game/util/animation_curve.h"

#include <algorithm>

namespace game {

AnimationCurve::AnimationCurve(std::vector<Key> keys) : keys_(std::move(keys)) {
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const Key& a, const Key& b) { return a.time < b.time; });
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return Easing::Evaluate(ease_, std::clamp(time, 0.0f, 1.0f));
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    const auto after = std::upper_bound(keys_.begin(), keys_.end(), time,
                                        [](float t, const Key& key) { return t < key.time; });
    const Key& right = *after;
    const Key& left = *(after - 1);
    const float span = right.time - left.time;
    if (span <= 0.0f) return right.value;
    return left.value + (right.value - left.value) * ((time - left.time) / span);
}

}  // namespace game
