#include "services/tween/rotation_tweener.h"

#include <cmath>

#include "engine/core/transform.h"

using namespace engine;

namespace {

// q applied `times` times over: the same axis, the angle multiplied.
Quaternion Repeat(const Quaternion& q, int times) {
    const Quaternion unit = q.w < 0.0f ? Quaternion(-q.x, -q.y, -q.z, -q.w) : q;
    const float halfAngle = std::acos(Mathf::Clamp(unit.w, -1.0f, 1.0f));
    const float sine = std::sin(halfAngle);
    if (sine < 1e-6f) return Quaternion::identity();
    const Vector3 axis{unit.x / sine, unit.y / sine, unit.z / sine};
    return Quaternion::AngleAxis(2.0f * halfAngle * Mathf::Rad2Deg * static_cast<float>(times),
                                 axis);
}

}  // namespace

RotationTweener::RotationTweener(Transform* transform, bool local, Vector3 endEuler,
                                 float tweenDuration, RotateMode mode)
    : transform_(transform), local_(local), mode_(mode), endEulerArgument_(endEuler) {
    duration = tweenDuration;
    target = transform;
    hasTarget = true;
}

Quaternion RotationTweener::current() const {
    return local_ ? transform_->localRotation() : transform_->rotation();
}

void RotationTweener::Apply(const Quaternion& rotation) const {
    if (local_) {
        transform_->SetLocalRotation(rotation);
    } else {
        transform_->SetRotation(rotation);
    }
}

void RotationTweener::Startup() {
    if (targetLost()) return;
    start_ = current();
    startEuler_ = start_.eulerAngles();
    endEuler_ = relative ? startEuler_ + endEulerArgument_ : endEulerArgument_;
    end_ = Quaternion::Euler(endEuler_);
}

void RotationTweener::Seek(double position, bool /*silent*/) {
    if (targetLost()) return;
    Apply(RotationAt(position));
}

Quaternion RotationTweener::RotationAt(double position) const {
    double local = LocalTimeAt(position);
    const int loop = LoopAt(position);
    if (loopType == LoopType::Yoyo && loop % 2 == 1) local = duration - local;
    const float progress = duration > 0.0f ? static_cast<float>(local / duration) : 1.0f;
    const float eased = Easing::Evaluate(ease, progress);
    const int steps = loopType == LoopType::Incremental ? loop : 0;
    if (mode_ == RotateMode::Beyond360) {
        const float turns = eased + static_cast<float>(steps);
        return Quaternion::Euler(startEuler_ + (endEuler_ - startEuler_) * turns);
    }
    if (steps == 0 && eased == 1.0f) return end_;
    const Quaternion swept = Quaternion::SlerpUnclamped(start_, end_, eased);
    if (steps == 0) return swept;
    // Each finished loop has turned once more by the whole change.
    return Repeat(end_ * Quaternion::Inverse(start_), steps) * swept;
}
