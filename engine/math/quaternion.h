#pragma once

#include "engine/math/vector3.h"

namespace engine {

// A rotation. Euler angles are degrees applied roll (Z) first, then pitch (X),
// then yaw (Y), so Euler(x, y, z) == AngleAxis(y, up) * AngleAxis(x, right) *
// AngleAxis(z, forward).
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    // Defaults to no rotation.
    constexpr Quaternion() = default;
    constexpr Quaternion(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}

    static constexpr Quaternion identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    // Each angle in [0, 360); at straight up or down the whole turn is yaw.
    Vector3 eulerAngles() const;

    // A zero axis gives identity.
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    // Turns forward onto `forward` with up as close to `up` as it can get. A
    // zero forward gives identity; an up parallel to forward is ignored.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up());
    // The smallest rotation turning direction `from` onto direction `to`.
    static Quaternion FromToRotation(Vector3 from, Vector3 to);
    static Quaternion Inverse(const Quaternion& q);

    static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Degrees needed to turn a onto b, in [0, 180].
    static float Angle(const Quaternion& a, const Quaternion& b);

    // Normalised linear blend, the short way round; cheaper than Slerp.
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Constant angular speed, the short way round.
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Turns from towards to by at most maxDegreesDelta, never past it.
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to,
                                    float maxDegreesDelta);

    // A zero quaternion normalises to identity.
    Quaternion normalized() const;
    void Normalize() { *this = normalized(); }
};

// Applies b first, then a.
constexpr Quaternion operator*(const Quaternion& a, const Quaternion& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

constexpr Vector3 operator*(const Quaternion& q, Vector3 v) {
    const Vector3 axis{q.x, q.y, q.z};
    const Vector3 twice = 2.0f * Vector3::Cross(axis, v);
    return v + q.w * twice + Vector3::Cross(axis, twice);
}

constexpr Quaternion& operator*=(Quaternion& a, const Quaternion& b) { return a = a * b; }

// Equal when they turn things the same way to within float noise; q and -q,
// the same rotation written twice, still compare unequal.
constexpr bool operator==(const Quaternion& a, const Quaternion& b) {
    return Quaternion::Dot(a, b) > 1.0f - 1e-6f;
}

}  // namespace engine
