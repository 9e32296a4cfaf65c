#include "services/paint/paint_brush.h"

#include <algorithm>
#include <cstdint>

using namespace engine;

float PaintBrush::StrengthAt(float distance) const {
    if (radius <= 0.0f || distance > radius) return 0.0f;
    const float fraction = distance / radius;
    const float solid = std::clamp(hardness, 0.0f, 1.0f);
    if (fraction <= solid) return 1.0f;
    return std::clamp((1.0f - fraction) / (1.0f - solid), 0.0f, 1.0f);
}

// In 8-bit steps, rounding to the nearest: a spot touches hundreds of texels,
// so this stays clear of the float colour round trip.
Color32 PaintBrush::Apply(Color32 texel, float strength) const {
    const float amount = std::clamp(strength, 0.0f, 1.0f);
    const auto channel = [](float value) { return std::clamp(value, 0.0f, 1.0f) * 255.0f; };
    const auto mix = [](std::uint8_t from, float to, float by) {
        return static_cast<std::uint8_t>(static_cast<float>(from) + (to - from) * by + 0.5f);
    };
    const float cover = blend == PaintBlend::Replace ? amount : channel(color.a) / 255.0f * amount;
    const std::uint8_t alpha = blend == PaintBlend::Replace ? mix(texel.a, channel(color.a), amount)
                                                            : mix(texel.a, 255.0f, cover);
    return {mix(texel.r, channel(color.r), cover), mix(texel.g, channel(color.g), cover),
            mix(texel.b, channel(color.b), cover), alpha};
}
