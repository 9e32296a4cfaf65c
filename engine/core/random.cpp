#include "engine/core/random.h"

#include <cmath>

#include "engine/math/mathf.h"

namespace engine {

namespace {

Random::State& Current() {
    static Random::State state{123456789u, 362436069u, 521288629u, 88675123u};
    return state;
}

}  // namespace

void Random::InitState(std::uint32_t seed) {
    // Spread the seed over the four words the way a linear congruential
    // generator would, so that nearby seeds give unrelated streams.
    State& s = Current();
    s.s0 = seed;
    s.s1 = s.s0 * 1812433253u + 1u;
    s.s2 = s.s1 * 1812433253u + 1u;
    s.s3 = s.s2 * 1812433253u + 1u;
    if ((s.s0 | s.s1 | s.s2 | s.s3) == 0) s.s3 = 1;
}

Random::State Random::state() { return Current(); }

void Random::SetState(const State& state) { Current() = state; }

std::uint32_t Random::Next() {
    State& s = Current();
    std::uint32_t t = s.s0 ^ (s.s0 << 11);
    s.s0 = s.s1;
    s.s1 = s.s2;
    s.s2 = s.s3;
    s.s3 = s.s3 ^ (s.s3 >> 19) ^ t ^ (t >> 8);
    return s.s3;
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    const std::uint32_t span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(static_cast<std::int64_t>(min) + Next() % span);
}

float Random::value() {
    return static_cast<float>(Next() & 0x7FFFFFu) / static_cast<float>(0x7FFFFFu);
}

float Random::Range(float min, float max) { return min + (max - min) * value(); }

Vector2 Random::insideUnitCircle() {
    const float angle = Range(0.0f, 2.0f * Mathf::PI);
    const float radius = std::sqrt(value());
    return {radius * std::cos(angle), radius * std::sin(angle)};
}

Vector3 Random::onUnitSphere() {
    const float z = Range(-1.0f, 1.0f);
    const float angle = Range(0.0f, 2.0f * Mathf::PI);
    const float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {ring * std::cos(angle), ring * std::sin(angle), z};
}

Vector3 Random::insideUnitSphere() { return onUnitSphere() * std::cbrt(value()); }

Quaternion Random::rotation() {
    return Quaternion::Euler(Range(0.0f, 360.0f), Range(0.0f, 360.0f), Range(0.0f, 360.0f));
}

Color Random::ColorHSV(float hueMin, float hueMax, float saturationMin, float saturationMax,
                       float valueMin, float valueMax) {
    return Color::HSVToRGB(Range(hueMin, hueMax), Range(saturationMin, saturationMax),
                           Range(valueMin, valueMax));
}

}  // namespace engine
