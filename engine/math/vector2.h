#pragma once

#include <cmath>

#include "engine/math/mathf.h"

namespace engine {

struct Vector3;

// A point or direction on screen or on the ground plane.
struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x, float y) : x(x), y(y) {}
    // Drops z; defined in vector3.h.
    explicit constexpr Vector2(const Vector3& v);

    static constexpr Vector2 zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 one() { return {1.0f, 1.0f}; }
    static constexpr Vector2 up() { return {0.0f, 1.0f}; }
    static constexpr Vector2 down() { return {0.0f, -1.0f}; }
    static constexpr Vector2 left() { return {-1.0f, 0.0f}; }
    static constexpr Vector2 right() { return {1.0f, 0.0f}; }

    constexpr float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Too short to have a direction: zero.
    Vector2 normalized() const;
    void Normalize() { *this = normalized(); }

    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    static constexpr Vector2 Min(Vector2 a, Vector2 b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
    }
    static constexpr Vector2 Max(Vector2 a, Vector2 b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
    }
    static float Distance(Vector2 a, Vector2 b);
    static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t);
    static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t);
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta);
    static Vector2 ClampMagnitude(Vector2 v, float maxLength);
    // Unsigned angle in degrees; 0 when either vector is zero.
    static float Angle(Vector2 from, Vector2 to);
};

constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
constexpr Vector2 operator-(Vector2 v) { return {-v.x, -v.y}; }
constexpr Vector2 operator*(Vector2 v, float s) { return {v.x * s, v.y * s}; }
constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }
constexpr Vector2 operator/(Vector2 v, float s) { return {v.x / s, v.y / s}; }
constexpr Vector2& operator+=(Vector2& a, Vector2 b) { return a = a + b; }
constexpr Vector2& operator-=(Vector2& a, Vector2 b) { return a = a - b; }
constexpr Vector2& operator*=(Vector2& v, float s) { return v = v * s; }
constexpr Vector2& operator/=(Vector2& v, float s) { return v = v / s; }
// Equal when closer than 1e-5: float noise never breaks a comparison.
constexpr bool operator==(Vector2 a, Vector2 b) { return (a - b).sqrMagnitude() < 9.99999944e-11f; }

inline Vector2 Vector2::normalized() const {
    const float length = magnitude();
    return length > 1e-5f ? *this / length : zero();
}
inline float Vector2::Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
constexpr Vector2 Vector2::LerpUnclamped(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
constexpr Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

}  // namespace engine
