#pragma once

#include "engine/core/mono_behaviour.h"
#include "engine/math/vector3.h"

namespace game {

// Lays its children out in a row when asked (`Set`): the first at the
// origin, each next one `offset` further.
class SetChildPos : public engine::MonoBehaviour {
public:
    bool Set = false;
    engine::Vector3 offset;

    void Update() override;

private:
    engine::Vector3 pos;
};

}  // namespace game
