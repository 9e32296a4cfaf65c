#pragma once

#include <cmath>

#include "engine/math/mathf.h"
#include "engine/math/vector3.h"

namespace engine {

// Homogeneous coordinates and matrix rows/columns.
struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vector4() = default;
    constexpr Vector4(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}
    // w = 1 makes a point that matrices translate; w = 0 a direction they do not.
    explicit constexpr Vector4(Vector3 v, float w = 0.0f) : x(v.x), y(v.y), z(v.z), w(w) {}

    static constexpr Vector4 zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Vector4 one() { return {1.0f, 1.0f, 1.0f, 1.0f}; }

    constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Too short to have a direction: zero.
    Vector4 normalized() const;
    void Normalize() { *this = normalized(); }

    static constexpr float Dot(Vector4 a, Vector4 b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    static constexpr Vector4 Scale(Vector4 a, Vector4 b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
    }
    static constexpr Vector4 Min(Vector4 a, Vector4 b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z),
                Mathf::Min(a.w, b.w)};
    }
    static constexpr Vector4 Max(Vector4 a, Vector4 b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z),
                Mathf::Max(a.w, b.w)};
    }
    static float Distance(Vector4 a, Vector4 b);
    static constexpr Vector4 LerpUnclamped(Vector4 a, Vector4 b, float t);
    static constexpr Vector4 Lerp(Vector4 a, Vector4 b, float t);
    static Vector4 MoveTowards(Vector4 current, Vector4 target, float maxDistanceDelta);
};

constexpr Vector4 operator+(Vector4 a, Vector4 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
constexpr Vector4 operator-(Vector4 a, Vector4 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
constexpr Vector4 operator-(Vector4 v) { return {-v.x, -v.y, -v.z, -v.w}; }
constexpr Vector4 operator*(Vector4 v, float s) { return {v.x * s, v.y * s, v.z * s, v.w * s}; }
constexpr Vector4 operator*(float s, Vector4 v) { return v * s; }
constexpr Vector4 operator/(Vector4 v, float s) { return {v.x / s, v.y / s, v.z / s, v.w / s}; }
constexpr Vector4& operator+=(Vector4& a, Vector4 b) { return a = a + b; }
constexpr Vector4& operator-=(Vector4& a, Vector4 b) { return a = a - b; }
constexpr Vector4& operator*=(Vector4& v, float s) { return v = v * s; }
constexpr Vector4& operator/=(Vector4& v, float s) { return v = v / s; }
// Equal when closer than 1e-5: float noise never breaks a comparison.
constexpr bool operator==(Vector4 a, Vector4 b) { return (a - b).sqrMagnitude() < 9.99999944e-11f; }

inline Vector4 Vector4::normalized() const {
    const float length = magnitude();
    return length > 1e-5f ? *this / length : zero();
}
inline float Vector4::Distance(Vector4 a, Vector4 b) { return (a - b).magnitude(); }
constexpr Vector4 Vector4::LerpUnclamped(Vector4 a, Vector4 b, float t) { return a + (b - a) * t; }
constexpr Vector4 Vector4::Lerp(Vector4 a, Vector4 b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

}  // namespace engine
