#include "engine/render/animation_clip.h"

#include <algorithm>
#include <cmath>

namespace engine {

AnimationClip::AnimationClip(std::string name, bool loop) : name(std::move(name)), loop(loop) {}

AnimationClip& AnimationClip::AddKey(Property property, float time, Vector3 value,
                                     const std::string& path) {
    AddKeyValue(property, time, Vector4(value.x, value.y, value.z, 0.0f), path);
    return *this;
}

AnimationClip& AnimationClip::AddColorKey(float time, Color color, const std::string& path) {
    AddKeyValue(Property::Color, time, color.ToVector4(), path);
    return *this;
}

AnimationClip& AnimationClip::AddEvent(float time, std::function<void()> callback) {
    const auto at = std::upper_bound(events_.begin(), events_.end(), time,
                                     [](float t, const Event& event) { return t < event.time; });
    events_.insert(at, Event{std::max(0.0f, time), std::move(callback)});
    return *this;
}

float AnimationClip::length() const {
    float end = 0.0f;
    for (const Curve& curve : curves_) {
        if (!curve.keys.empty()) end = std::max(end, curve.keys.back().time);
    }
    if (!events_.empty()) end = std::max(end, events_.back().time);
    return end;
}

Vector4 AnimationClip::Sample(const Curve& curve, float time) {
    const std::vector<Key>& keys = curve.keys;
    if (keys.empty()) return Vector4{};
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const Key& key) { return t < key.time; });
    const Key& before = *(next - 1);
    const float span = next->time - before.time;
    const float t = span > 0.0f ? (time - before.time) / span : 1.0f;
    return before.value + (next->value - before.value) * t;
}

AnimationClip::Curve& AnimationClip::CurveFor(Property property, const std::string& path) {
    for (Curve& curve : curves_) {
        if (curve.property == property && curve.path == path) return curve;
    }
    curves_.push_back(Curve{property, path, {}});
    return curves_.back();
}

void AnimationClip::AddKeyValue(Property property, float time, Vector4 value,
                                const std::string& path) {
    std::vector<Key>& keys = CurveFor(property, path).keys;
    time = std::max(0.0f, time);
    const auto at = std::lower_bound(keys.begin(), keys.end(), time,
                                     [](const Key& key, float t) { return key.time < t; });
    if (at != keys.end() && std::fabs(at->time - time) < 1e-6f) {
        at->value = value;
    } else {
        keys.insert(at, Key{time, value});
    }
}

}  // namespace engine
