#pragma once

#include "engine/math/mathf.h"
#include "engine/math/vector4.h"

namespace engine {

// Linear RGBA with channels nominally in 0..1.
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    // Defaults to transparent black.
    constexpr Color() = default;
    constexpr Color(float r, float g, float b, float a = 1.0f) : r(r), g(g), b(b), a(a) {}

    static constexpr Color white() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
    static constexpr Color blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
    // A warm yellow (255, 235, 4) rather than pure red + green.
    static constexpr Color yellow() { return {1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f}; }
    static constexpr Color cyan() { return {0.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color magenta() { return {1.0f, 0.0f, 1.0f, 1.0f}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
    static constexpr Color clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

    constexpr Vector4 ToVector4() const { return {r, g, b, a}; }
    // Perceived brightness.
    constexpr float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }

    static constexpr Color LerpUnclamped(Color from, Color to, float t);
    static constexpr Color Lerp(Color from, Color to, float t);

    // Hue, saturation and value all in 0..1.
    static void RGBToHSV(Color rgb, float& h, float& s, float& v);
    // Opaque colour from hue (wrapping), saturation and value in 0..1.
    static Color HSVToRGB(float h, float s, float v);
};

constexpr Color operator+(Color x, Color y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
constexpr Color operator-(Color x, Color y) { return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a}; }
// Tints: each channel multiplied by its partner.
constexpr Color operator*(Color x, Color y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
constexpr Color operator*(Color c, float s) { return {c.r * s, c.g * s, c.b * s, c.a * s}; }
constexpr Color operator*(float s, Color c) { return c * s; }
constexpr Color operator/(Color c, float s) { return {c.r / s, c.g / s, c.b / s, c.a / s}; }
constexpr bool operator==(Color x, Color y) { return x.ToVector4() == y.ToVector4(); }

constexpr Color Color::LerpUnclamped(Color from, Color to, float t) {
    return from + (to - from) * t;
}
constexpr Color Color::Lerp(Color from, Color to, float t) {
    return LerpUnclamped(from, to, Mathf::Clamp01(t));
}

}  // namespace engine
