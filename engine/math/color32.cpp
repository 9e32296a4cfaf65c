#include "engine/math/color32.h"

namespace engine {

namespace {

uint8_t ToByte(float channel) {
    return static_cast<uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(channel) * 255.0f));
}

}  // namespace

Color32::Color32(const Color& color)
    : r(ToByte(color.r)), g(ToByte(color.g)), b(ToByte(color.b)), a(ToByte(color.a)) {}

}  // namespace engine
