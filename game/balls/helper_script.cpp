#include "game/balls/helper_script.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/input/input.h"
#include "engine/render/material.h"
#include "engine/ui/event_system.h"

using namespace engine;

namespace game {

namespace {

// Rounded to the nearest integer with halves to the even neighbour (127.5
// gives 128, 126.5 gives 126), as the palette was authored.
int EightBit(float channel) {
    const double scaled = std::nearbyint(static_cast<double>(channel * 255.0f));
    return static_cast<int>(std::clamp(scaled, 0.0, 255.0));
}

// The tolerance of the exact equality: the float nearest to 0.00001 squared.
constexpr float kExactTolerance = 1e-10f;

}  // namespace

std::string HelperScript::ColorCode(const Color& color) {
    char code[7];
    std::snprintf(code, sizeof(code), "%02X%02X%02X", EightBit(color.r), EightBit(color.g),
                  EightBit(color.b));
    return code;
}

bool HelperScript::ColorMatchs(const Color& colA, const Color& colB) {
    return EightBit(colA.r) == EightBit(colB.r) && EightBit(colA.g) == EightBit(colB.g) &&
           EightBit(colA.b) == EightBit(colB.b);
}

bool HelperScript::ColorsEqual(const Color& colA, const Color& colB) {
    const float dr = colA.r - colB.r, dg = colA.g - colB.g, db = colA.b - colB.b,
                da = colA.a - colB.a;
    return dr * dr + dg * dg + db * db + da * da < kExactTolerance;
}

std::shared_ptr<Material> HelperScript::FirstMatchingMaterial(
    const std::vector<std::shared_ptr<Material>>& materials, const Color& color) {
    for (const auto& material : materials) {
        if (material && ColorMatchs(material->color, color)) return material;
    }
    return nullptr;
}

std::shared_ptr<Material> HelperScript::FirstEqualMaterial(
    const std::vector<std::shared_ptr<Material>>& materials, const Color& color) {
    for (const auto& material : materials) {
        if (material && ColorsEqual(material->color, color)) return material;
    }
    return nullptr;
}

bool HelperScript::IsPointerOverUIObject() { return IsPointOverUIObject(Input::mousePosition()); }

bool HelperScript::IsPointOverUIObject(Vector3 at) {
    const EventSystem* events = EventSystem::current();
    if (events == nullptr) return false;
    return !events->RaycastAll(Vector2(at.x, at.y)).empty();
}

}  // namespace game
