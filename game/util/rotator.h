#pragma once

#include "engine/core/mono_behaviour.h"
#include "engine/core/space.h"
#include "engine/math/vector3.h"

namespace game {

// Turns its object at a constant speed: a coin that spins, a wheel that
// idles. Local and Self add to the local Euler angles, World to the world's.
class Rotator : public engine::MonoBehaviour {
public:
    engine::Space _Space = engine::Space::Self;
    // Degrees per second about each axis.
    engine::Vector3 _Speed;

    void Update() override;
};

}  // namespace game
