#pragma once

#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class ScrollRect;
}  // namespace engine

namespace game {

// Puts a scroll view at its starting place on its first frame.
class ScrollViewHelper : public engine::MonoBehaviour {
public:
    float _StartingPos = 0.0f;
    engine::Ref<engine::ScrollRect> _ScrollRect;

    void Start() override;
};

}  // namespace game
