#pragma once

#include "engine/core/mono_behaviour.h"
#include "engine/math/vector3.h"

namespace game {

// Turns its object about its own axes: `_Dir` gives the sense per axis (1,
// -1 or 0) and `_SpeedPerAxis` the degrees per second.
class RotateByAxis : public engine::MonoBehaviour {
public:
    engine::Vector3 _Dir;
    engine::Vector3 _SpeedPerAxis;

    void Update() override;

private:
    engine::Vector3 newRot;
};

}  // namespace game
