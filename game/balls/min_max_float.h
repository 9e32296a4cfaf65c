#pragma once

#include <string>

// A pair of bounds: the tools' drag limits, the placement ranges of the
// praise effects, pitch ranges.
struct MinMaxFloat {
    float min = 0.0f;
    float max = 0.0f;

    MinMaxFloat() = default;
    MinMaxFloat(float newmin, float newmax) : min(newmin), max(newmax) {}

    float range() const { return max - min; }
    // Uniform between the two ends, both included, from the game's random stream.
    float random() const;
    float Lerp(float value) const;
    float LerpUnclamped(float value) const { return min + (max - min) * value; }
    // Where `value` lies between the ends, as 0..1.
    float Scale(float value) const;
    std::string ToString() const;
};
