#pragma once

#include "engine/core/mono_behaviour.h"
#include "engine/math/vector3.h"

namespace game {

// Puts its object at a world position and a world scale when shown (and on
// SetTransform), whatever its parent's placement.
class WorldTransformLock : public engine::MonoBehaviour {
public:
    engine::Vector3 position;
    engine::Vector3 scale = engine::Vector3::one();
    bool setTransfrom = false;

    WorldTransformLock();

    void OnEnable() override;
    void SetTransform();
};

}  // namespace game
