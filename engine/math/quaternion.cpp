#include "engine/math/quaternion.h"

#include <cmath>

namespace engine {

namespace {

// Above this |dot| two rotations are the same for Angle and equality.
constexpr float kSameRotationDot = 1.0f - 1e-6f;
// Above this dot Slerp's sine weights lose precision; a linear blend is as good.
constexpr float kNearlyParallelDot = 0.9995f;
// Below this cosine of pitch, yaw and roll turn about nearly the same axis.
constexpr float kGimbalLockCosine = 5e-4f;

// The rotation whose basis vectors are the given orthonormal right, up, forward.
Quaternion FromBasis(Vector3 right, Vector3 up, Vector3 forward) {
    const float trace = right.x + up.y + forward.z;
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        return {(up.z - forward.y) / s, (forward.x - right.z) / s, (right.y - up.x) / s, 0.25f * s};
    }
    if (right.x > up.y && right.x > forward.z) {
        const float s = std::sqrt(1.0f + right.x - up.y - forward.z) * 2.0f;
        return {0.25f * s, (up.x + right.y) / s, (forward.x + right.z) / s, (up.z - forward.y) / s};
    }
    if (up.y > forward.z) {
        const float s = std::sqrt(1.0f + up.y - right.x - forward.z) * 2.0f;
        return {(up.x + right.y) / s, 0.25f * s, (forward.y + up.z) / s, (forward.x - right.z) / s};
    }
    const float s = std::sqrt(1.0f + forward.z - right.x - up.y) * 2.0f;
    return {(forward.x + right.z) / s, (forward.y + up.z) / s, 0.25f * s, (right.y - up.x) / s};
}

// Wraps into [0, 360); a hair under a full turn reads as zero so an unrotated
// object reports (0, 0, 0) rather than 359.99998.
float WrapDegrees(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) wrapped += 360.0f;
    return wrapped >= 360.0f - 1e-4f ? 0.0f : wrapped;
}

Quaternion Scaled(const Quaternion& q, float s) { return {q.x * s, q.y * s, q.z * s, q.w * s}; }

Quaternion Sum(const Quaternion& a, const Quaternion& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}

}  // namespace

Quaternion Quaternion::Euler(float x, float y, float z) {
    return AngleAxis(y, Vector3::up()) * AngleAxis(x, Vector3::right()) *
           AngleAxis(z, Vector3::forward());
}

Vector3 Quaternion::eulerAngles() const {
    const Quaternion q = normalized();
    // Rotation matrix entries (row, column) that the angles are read from.
    const float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
    const float m02 = 2.0f * (q.x * q.z + q.w * q.y);
    const float m10 = 2.0f * (q.x * q.y + q.w * q.z);
    const float m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    const float m12 = 2.0f * (q.y * q.z - q.w * q.x);
    const float m20 = 2.0f * (q.x * q.z - q.w * q.y);
    const float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);

    const float cosPitch = std::sqrt(m10 * m10 + m11 * m11);
    const float pitch = std::atan2(-m12, cosPitch);
    float yaw;
    float roll;
    if (cosPitch > kGimbalLockCosine) {
        yaw = std::atan2(m02, m22);
        roll = std::atan2(m10, m11);
    } else {
        yaw = std::atan2(-m20, m00);
        roll = 0.0f;
    }
    return {WrapDegrees(pitch * Mathf::Rad2Deg), WrapDegrees(yaw * Mathf::Rad2Deg),
            WrapDegrees(roll * Mathf::Rad2Deg)};
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    const Vector3 unitAxis = axis.normalized();
    if (unitAxis == Vector3::zero()) return identity();
    const float halfAngle = degrees * Mathf::Deg2Rad * 0.5f;
    const Vector3 v = unitAxis * std::sin(halfAngle);
    return {v.x, v.y, v.z, std::cos(halfAngle)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    const Vector3 f = forward.normalized();
    if (f == Vector3::zero()) return identity();
    const Vector3 r = Vector3::Cross(up, f).normalized();
    if (r == Vector3::zero()) return FromToRotation(Vector3::forward(), f);
    return FromBasis(r, Vector3::Cross(f, r), f);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    const Vector3 a = from.normalized();
    const Vector3 b = to.normalized();
    if (a == Vector3::zero() || b == Vector3::zero()) return identity();
    const float cosine = Vector3::Dot(a, b);
    if (cosine < -kSameRotationDot) {
        // Opposite directions: any axis at right angles to both will do.
        Vector3 axis = Vector3::Cross(Vector3::right(), a);
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
        return AngleAxis(180.0f, axis);
    }
    const Vector3 axis = Vector3::Cross(a, b);
    return Quaternion(axis.x, axis.y, axis.z, 1.0f + cosine).normalized();
}

Quaternion Quaternion::Inverse(const Quaternion& q) {
    const float sqrLength = Dot(q, q);
    if (sqrLength < Mathf::Epsilon) return identity();
    return Scaled({-q.x, -q.y, -q.z, q.w}, 1.0f / sqrLength);
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    const float dot = Mathf::Min(std::fabs(Dot(a, b)), 1.0f);
    if (dot > kSameRotationDot) return 0.0f;
    return std::acos(dot) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    const Quaternion nearB = Dot(a, b) < 0.0f ? Scaled(b, -1.0f) : b;
    return Sum(Scaled(a, 1.0f - t), Scaled(nearB, t)).normalized();
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    float cosine = Dot(a, b);
    Quaternion nearB = b;
    if (cosine < 0.0f) {
        nearB = Scaled(b, -1.0f);
        cosine = -cosine;
    }
    if (cosine > kNearlyParallelDot) return LerpUnclamped(a, nearB, t);
    const float theta = std::acos(cosine);
    const float sine = std::sin(theta);
    const float weightA = std::sin((1.0f - t) * theta) / sine;
    const float weightB = std::sin(t * theta) / sine;
    return Sum(Scaled(a, weightA), Scaled(nearB, weightB)).normalized();
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to,
                                     float maxDegreesDelta) {
    const float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

Quaternion Quaternion::normalized() const {
    const float length = std::sqrt(Dot(*this, *this));
    if (length < Mathf::Epsilon) return identity();
    return Scaled(*this, 1.0f / length);
}

}  // namespace engine
