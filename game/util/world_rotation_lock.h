#pragma once

#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/vector3.h"

namespace engine {
class Transform;
}  // namespace engine

namespace game {

// Holds its object's world rotation still (upright, or at `offset` degrees)
// whatever its parent does: a label that stays level on a turning piece.
// Applied after the frame's other movement.
class WorldRotationLock : public engine::MonoBehaviour {
public:
    bool useOffset = false;
    engine::Vector3 offset;

    void Start() override;
    void LateUpdate() override;

private:
    engine::Ref<engine::Transform> thisTrans;
};

}  // namespace game
