#pragma once

#include <memory>

#include "engine/core/event.h"
#include "engine/core/mono_behaviour.h"
#include "engine/math/color.h"

namespace engine {
class Material;
}

namespace game {

// A button that chooses one fixed colour, beside the wheel.
class ColorPickHelper : public engine::MonoBehaviour {
public:
    std::shared_ptr<engine::Material> _ColorMat;
    // The button's colour was chosen: the level controller takes it as the
    // fill colour.
    engine::Event<engine::Color> OnColorChosen;

    // Bound to the button.
    void SetColor();
};

}  // namespace game
