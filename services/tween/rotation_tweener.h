#pragma once

#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "services/tween/tween_node.h"

namespace engine {
class Transform;
}  // namespace engine

// How a rotation tween reaches its Euler target.
//   Shortest:  the shortest turn between the two orientations; never more
//              than half a turn.
//   Beyond360: each Euler angle runs from its start to the target, so a
//              target of 720 degrees spins twice.
enum class RotateMode { Shortest, Beyond360 };

// Turns a transform's world or local rotation to Euler angles in degrees.
class RotationTweener final : public TweenNode {
public:
    RotationTweener(engine::Transform* transform, bool local, engine::Vector3 endEuler,
                    float tweenDuration, RotateMode mode);

protected:
    void Startup() override;
    void Seek(double position, bool silent) override;

private:
    engine::Quaternion RotationAt(double position) const;
    engine::Quaternion current() const;
    void Apply(const engine::Quaternion& rotation) const;

    engine::Transform* transform_;
    bool local_;
    RotateMode mode_;
    engine::Vector3 endEulerArgument_;
    engine::Vector3 startEuler_;
    engine::Vector3 endEuler_;
    engine::Quaternion start_;
    engine::Quaternion end_;
};
