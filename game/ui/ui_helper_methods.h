#pragma once

#include "engine/core/mono_behaviour.h"

using namespace engine;

namespace engine {
class Transform;
}  // namespace engine

// Small scaling actions bound to interface events: a pressed button grows,
// a list's children take a common scale.
class UIHelperMethods : public MonoBehaviour {
public:
    float _Scale = 1.0f;
    float _BiggerScale = 1.1f;

    void SetScale(float vec);
    void ScaleChilds(Transform* trans);
    void ScaleObject(Transform* obj);
};
