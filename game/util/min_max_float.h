#pragma once

#include <string>

namespace game {

// A range of floats: the tools' drag bounds, the spread of effects over the
// piece and the level animation's heights.
struct MinMaxFloat {
    float min = 0.0f;
    float max = 0.0f;

    MinMaxFloat() = default;
    MinMaxFloat(float newmin, float newmax) : min(newmin), max(newmax) {}

    float range() const { return max - min; }
    // Uniform between min and max, both ends included.
    float random() const;
    float Lerp(float value) const;
    float LerpUnclamped(float value) const;
    // Where `value` lies in the range, 0..1. An empty range has no inside:
    // values up to min give 0 and values above it 1.
    float Scale(float value) const;
    // "min - max" in the shortest form that reads back the same.
    std::string ToString() const;
};

}  // namespace game
