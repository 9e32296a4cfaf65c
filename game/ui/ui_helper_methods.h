#pragma once

#include "engine/core/mono_behaviour.h"

namespace engine {
class Transform;
}  // namespace engine

namespace game {

// Small scaling actions bound to interface events: a pressed button grows,
// a list's children take a common scale.
class UIHelperMethods : public engine::MonoBehaviour {
public:
    float _Scale = 1.0f;
    float _BiggerScale = 1.1f;

    void SetScale(float vec);
    void ScaleChilds(engine::Transform* trans);
    void ScaleObject(engine::Transform* obj);
};

}  // namespace game
