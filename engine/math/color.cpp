#include "engine/math/color.h"

#include <cmath>

namespace engine {

void Color::RGBToHSV(Color rgb, float& h, float& s, float& v) {
    const float max = Mathf::Max({rgb.r, rgb.g, rgb.b});
    const float min = Mathf::Min({rgb.r, rgb.g, rgb.b});
    const float chroma = max - min;
    v = max;
    s = max > 0.0f ? chroma / max : 0.0f;
    if (chroma <= 0.0f) {
        h = 0.0f;
        return;
    }
    // Which sixth of the hue wheel, measured from the dominant channel.
    float sixths;
    if (max == rgb.r) {
        sixths = (rgb.g - rgb.b) / chroma;
    } else if (max == rgb.g) {
        sixths = 2.0f + (rgb.b - rgb.r) / chroma;
    } else {
        sixths = 4.0f + (rgb.r - rgb.g) / chroma;
    }
    h = Mathf::Repeat(sixths / 6.0f, 1.0f);
    if (h >= 1.0f) h = 0.0f;
}

Color Color::HSVToRGB(float h, float s, float v) {
    const float sixths = Mathf::Repeat(h, 1.0f) * 6.0f;
    const int sector = static_cast<int>(std::floor(sixths)) % 6;
    const float f = sixths - std::floor(sixths);
    const float p = v * (1.0f - s);
    const float q = v * (1.0f - s * f);
    const float t = v * (1.0f - s * (1.0f - f));
    switch (sector) {
        case 0:
            return {v, t, p};
        case 1:
            return {q, v, p};
        case 2:
            return {p, v, t};
        case 3:
            return {p, q, v};
        case 4:
            return {t, p, v};
        default:
            return {v, p, q};
    }
}

}  // namespace engine
