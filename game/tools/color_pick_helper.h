#pragma once

#include <memory>

#include "engine/core/mono_behaviour.h"

namespace engine {
class Material;
}

namespace game {

// A button that chooses one fixed colour, beside the wheel.
class ColorPickHelper : public engine::MonoBehaviour {
public:
    std::shared_ptr<engine::Material> _ColorMat;

    // Bound to the button.
    void SetColor();
};

}  // namespace game
