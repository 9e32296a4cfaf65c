#include "game/balls/min_max_float.h"

#include <algorithm>
#include <sstream>

#include "engine/core/random.h"

using namespace engine;

float MinMaxFloat::random() const { return Random::Range(min, max); }

float MinMaxFloat::Lerp(float value) const {
    return min + std::clamp(value, 0.0f, 1.0f) * (max - min);
}

float MinMaxFloat::Scale(float value) const {
    return std::clamp((value - min) / (max - min), 0.0f, 1.0f);
}

std::string MinMaxFloat::ToString() const {
    std::ostringstream text;
    text << min << " - " << max;
    return text.str();
}
