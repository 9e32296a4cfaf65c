#pragma once

#include <cmath>
#include <initializer_list>
#include <limits>

namespace engine {

// Scalar helpers that gameplay code reaches for every frame. Angles are in
// degrees unless a name says radians.
struct Mathf {
    Mathf() = delete;

    static constexpr float PI = 3.14159265358979f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    // Smallest normal float: the tolerance floor Approximately works down to.
    static constexpr float Epsilon = 1.17549435E-38f;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

    static constexpr float Clamp(float value, float min, float max) {
        return value < min ? min : (value > max ? max : value);
    }
    static constexpr int Clamp(int value, int min, int max) {
        return value < min ? min : (value > max ? max : value);
    }
    static constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

    static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    static constexpr float Lerp(float a, float b, float t) {
        return LerpUnclamped(a, b, Clamp01(t));
    }
    // Where value sits between a and b, as 0..1; 0 when the range is empty.
    static constexpr float InverseLerp(float a, float b, float value) {
        return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
    }

    static float Repeat(float t, float length) {
        return Clamp(t - std::floor(t / length) * length, 0.0f, length);
    }
    // Bounces between 0 and length as t grows.
    static float PingPong(float t, float length) {
        return length - std::fabs(Repeat(t, length * 2.0f) - length);
    }
    // Shortest signed turn from current to target, in (-180, 180].
    static float DeltaAngle(float current, float target) {
        const float delta = Repeat(target - current, 360.0f);
        return delta > 180.0f ? delta - 360.0f : delta;
    }
    // Like Lerp, but turns the short way round when crossing 360.
    static float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

    static float MoveTowards(float current, float target, float maxDelta) {
        if (std::fabs(target - current) <= maxDelta) return target;
        return current + Sign(target - current) * maxDelta;
    }
    // Eases in and out between from and to.
    static constexpr float SmoothStep(float from, float to, float t) {
        t = Clamp01(t);
        t = -2.0f * t * t * t + 3.0f * t * t;
        return to * t + from * (1.0f - t);
    }
    // Critically damped spring towards target: reaches it in roughly smoothTime
    // seconds, never moves faster than maxSpeed and never overshoots.
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime);

    // Relative comparison for floats of any magnitude, with a floor near zero.
    static bool Approximately(float a, float b) {
        const float tolerance = Max(1e-6f * Max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
        return std::fabs(b - a) < tolerance;
    }

    // Halves go to the even neighbour, so 2.5 rounds to 2 and 3.5 to 4.
    static float Round(float f);
    static int RoundToInt(float f) { return static_cast<int>(Round(f)); }
    static float Floor(float f) { return std::floor(f); }
    static float Ceil(float f) { return std::ceil(f); }
    static int FloorToInt(float f) { return static_cast<int>(std::floor(f)); }
    static int CeilToInt(float f) { return static_cast<int>(std::ceil(f)); }

    static constexpr float Abs(float f) { return f < 0.0f ? -f : f; }
    static constexpr int Abs(int value) { return value < 0 ? -value : value; }
    // Zero counts as positive.
    static constexpr float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

    static constexpr float Min(float a, float b) { return a < b ? a : b; }
    static constexpr float Max(float a, float b) { return a > b ? a : b; }
    static constexpr int Min(int a, int b) { return a < b ? a : b; }
    static constexpr int Max(int a, int b) { return a > b ? a : b; }
    // An empty list yields 0.
    static float Min(std::initializer_list<float> values);
    static float Max(std::initializer_list<float> values);
    static int Min(std::initializer_list<int> values);
    static int Max(std::initializer_list<int> values);

    static float Sqrt(float f) { return std::sqrt(f); }
    static float Pow(float f, float p) { return std::pow(f, p); }
    static float Exp(float power) { return std::exp(power); }
    static float Log(float f) { return std::log(f); }
    static float Log10(float f) { return std::log10(f); }
    static float Sin(float radians) { return std::sin(radians); }
    static float Cos(float radians) { return std::cos(radians); }
    static float Tan(float radians) { return std::tan(radians); }
    static float Asin(float f) { return std::asin(f); }
    static float Acos(float f) { return std::acos(f); }
    static float Atan(float f) { return std::atan(f); }
    static float Atan2(float y, float x) { return std::atan2(y, x); }
};

}  // namespace engine
