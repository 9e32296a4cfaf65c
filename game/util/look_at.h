#pragma once

#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class Transform;
}  // namespace engine

namespace game {

// Keeps its object's forward axis on a target, every frame.
class LookAt : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Transform> _Target;

    void Update() override;
};

}  // namespace game
