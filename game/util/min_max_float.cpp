#include "game/util/min_max_float.h"

#include <charconv>

#include "engine/core/random.h"
#include "engine/math/mathf.h"

using namespace engine;

namespace game {

namespace {

std::string Shortest(float value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof(text), value);
    return std::string(text, result.ptr);
}

}  // namespace

float MinMaxFloat::random() const { return Random::Range(min, max); }

float MinMaxFloat::Lerp(float value) const { return min + Mathf::Clamp01(value) * (max - min); }

float MinMaxFloat::LerpUnclamped(float value) const { return min + (max - min) * value; }

float MinMaxFloat::Scale(float value) const {
    if (max == min) return value > min ? 1.0f : 0.0f;
    return Mathf::Clamp01((value - min) / (max - min));
}

std::string MinMaxFloat::ToString() const { return Shortest(min) + " - " + Shortest(max); }

}  // namespace game
