#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/math/color.h"
#include "engine/math/vector3.h"

namespace engine {

// A directional light shining along its transform's forward axis. Shading is
// soft: the lit side falls off gently into the ambient colour rather than
// cutting to black (a wrapped diffuse term), which suits toy-like balls.
class Light : public Behaviour {
public:
    enum class Type { Directional };

    Type type = Type::Directional;
    Color color = Color::white();
    float intensity = 1.0f;
    // 0 is plain Lambert; 1 wraps the light all the way round the back.
    float softness = 0.5f;

    // Direction the light travels, in world space.
    Vector3 direction() const;

    // The brightest live directional light, or null.
    static Light* main();
    static const std::vector<Light*>& all();

protected:
    void OnEngineEnable() override;
    void OnEngineDisable() override;
};

}  // namespace engine
