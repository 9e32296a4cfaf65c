#include "services/paint/paint_brush.h"

#include <algorithm>

float PaintBrush::StrengthAt(float distance) const {
    if (radius <= 0.0f || distance > radius) return 0.0f;
    const float fraction = distance / radius;
    const float solid = std::clamp(hardness, 0.0f, 1.0f);
    if (fraction <= solid) return 1.0f;
    return std::clamp((1.0f - fraction) / (1.0f - solid), 0.0f, 1.0f);
}

Color32 PaintBrush::Apply(Color32 texel, float strength) const {
    const Color old = static_cast<Color>(texel);
    const float amount = std::clamp(strength, 0.0f, 1.0f);
    if (blend == PaintBlend::Replace) return Color32(Color::Lerp(old, color, amount));
    const float cover = std::clamp(color.a, 0.0f, 1.0f) * amount;
    Color mixed = Color::Lerp(old, color, cover);
    mixed.a = old.a + cover * (1.0f - old.a);
    return Color32(mixed);
}
