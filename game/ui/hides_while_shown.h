#pragma once

#include <vector>

#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace game {

// Two controls that take one place on the screen in turn: while this
// object is shown, what it covers is not (a round button and the shadow
// drawn under it are two objects), and it comes back when this one goes.
class HidesWhileShown : public engine::MonoBehaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> _Covered;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace game
