#pragma once

#include <memory>

#include "engine/core/mono_behaviour.h"

namespace engine {
class Material;
}

using namespace engine;

// A button that chooses one fixed colour, beside the wheel.
class ColorPickHelper : public MonoBehaviour {
public:
    std::shared_ptr<Material> _ColorMat;

    // Bound to the button.
    void SetColor();
};
