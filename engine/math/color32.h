#pragma once

#include <cstdint>

#include "engine/math/color.h"

namespace engine {

// 8-bit RGBA, the form textures and vertex colours are stored in.
struct Color32 {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    constexpr Color32() = default;
    constexpr Color32(uint8_t r, uint8_t g, uint8_t b, uint8_t a) : r(r), g(g), b(b), a(a) {}
    // Channels clamp to 0..1 and round to the nearest step, halves to even.
    explicit Color32(const Color& color);
    explicit constexpr operator Color() const {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
};

constexpr bool operator==(Color32 x, Color32 y) {
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}

}  // namespace engine
