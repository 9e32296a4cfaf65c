#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector3.h"

namespace engine {
class Material;
}

namespace game {

// The game's two ways of telling colours apart, the palette lookups built on
// them, and the test that keeps a touch on the interface away from the tools.
class HelperScript {
public:
    // The same colour to the eye: red, green and blue agree once written as
    // 8-bit values (rounded half to even, saturated); alpha never counts.
    static bool ColorMatchs(const engine::Color& colA, const engine::Color& colB);
    // The six upper-case hexadecimal digits ColorMatchs compares, red first.
    static std::string ColorCode(const engine::Color& color);
    // The very same colour, alpha included: the squared channel differences
    // sum to less than 1e-10.
    static bool ColorsEqual(const engine::Color& colA, const engine::Color& colB);

    // The first material of `materials` whose colour matches (or equals)
    // `color`; null when there is none.
    static std::shared_ptr<engine::Material> FirstMatchingMaterial(
        const std::vector<std::shared_ptr<engine::Material>>& materials,
        const engine::Color& color);
    static std::shared_ptr<engine::Material> FirstEqualMaterial(
        const std::vector<std::shared_ptr<engine::Material>>& materials,
        const engine::Color& color);

    // Whether the pointer is on an element of the interface now.
    static bool IsPointerOverUIObject();
    // Whether a touch at `at` (screen pixels) lands on an element of the
    // interface: a key that acts at a spot of the screen asks this.
    static bool IsPointOverUIObject(engine::Vector3 at);
};

}  // namespace game
