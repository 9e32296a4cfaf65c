#pragma once

#include <cmath>

#include "engine/math/mathf.h"
#include "engine/math/vector2.h"

namespace engine {

// A position, direction or scale in the world: Y is up, Z is forward and X is
// right (left-handed).
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x, float y, float z) : x(x), y(y), z(z) {}
    explicit constexpr Vector3(Vector2 v, float z = 0.0f) : x(v.x), y(v.y), z(z) {}

    static constexpr Vector3 zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 one() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vector3 up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vector3 down() { return {0.0f, -1.0f, 0.0f}; }
    static constexpr Vector3 left() { return {-1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 right() { return {1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 forward() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr Vector3 back() { return {0.0f, 0.0f, -1.0f}; }

    // 0, 1, 2 for x, y, z; any other index is a programming error (asserted;
    // clamped to the nearest component in release builds).
    float& operator[](int index);
    float operator[](int index) const;

    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Too short to have a direction: zero.
    Vector3 normalized() const;
    void Normalize() { *this = normalized(); }

    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Left-handed: Cross(up, forward) is right.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    static constexpr Vector3 Min(Vector3 a, Vector3 b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
    }
    static constexpr Vector3 Max(Vector3 a, Vector3 b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
    }
    static float Distance(Vector3 a, Vector3 b);
    static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t);
    static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t);
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta);
    static Vector3 ClampMagnitude(Vector3 v, float maxLength);
    // Unsigned angle in degrees; 0 when either vector is zero.
    static float Angle(Vector3 from, Vector3 to);
    // The part of v along onNormal (which need not be unit length).
    static constexpr Vector3 Project(Vector3 v, Vector3 onNormal);
    // The part of v lying in the plane through the origin with that normal.
    static constexpr Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal);
};

constexpr Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr Vector3 operator-(Vector3 v) { return {-v.x, -v.y, -v.z}; }
constexpr Vector3 operator*(Vector3 v, float s) { return {v.x * s, v.y * s, v.z * s}; }
constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }
constexpr Vector3 operator/(Vector3 v, float s) { return {v.x / s, v.y / s, v.z / s}; }
constexpr Vector3& operator+=(Vector3& a, Vector3 b) { return a = a + b; }
constexpr Vector3& operator-=(Vector3& a, Vector3 b) { return a = a - b; }
constexpr Vector3& operator*=(Vector3& v, float s) { return v = v * s; }
constexpr Vector3& operator/=(Vector3& v, float s) { return v = v / s; }
// Equal when closer than 1e-5: float noise never breaks a comparison.
constexpr bool operator==(Vector3 a, Vector3 b) { return (a - b).sqrMagnitude() < 9.99999944e-11f; }

constexpr Vector2::Vector2(const Vector3& v) : x(v.x), y(v.y) {}

inline Vector3 Vector3::normalized() const {
    const float length = magnitude();
    return length > 1e-5f ? *this / length : zero();
}
inline float Vector3::Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
constexpr Vector3 Vector3::LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
constexpr Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}
constexpr Vector3 Vector3::Project(Vector3 v, Vector3 onNormal) {
    const float sqrLength = Dot(onNormal, onNormal);
    if (sqrLength < Mathf::Epsilon) return zero();
    return onNormal * (Dot(v, onNormal) / sqrLength);
}
constexpr Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 planeNormal) {
    return v - Project(v, planeNormal);
}

}  // namespace engine
