#pragma once

#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class Camera;
class RectTransform;
}  // namespace engine

namespace game {

// Keeps a small 3D model standing on an element of the interface, as a
// camera of its own sees it: the model's object sits where the element is
// on the screen and grows and shrinks with it, so a row of models scrolls,
// scales and hides with the interface that carries them.
class ModelOnInterface : public engine::MonoBehaviour {
public:
    // The element the model stands on, and the camera that draws the model.
    engine::Ref<engine::RectTransform> _Anchor;
    engine::Ref<engine::Camera> _Camera;
    // How far in front of the camera the model stands.
    float _Depth = 10.0f;
    // The model's own size in world units at scale 1, and the share of the
    // element's height it fills.
    float _ModelSize = 1.0f;
    float _Fill = 0.9f;

    void LateUpdate() override;
    // Puts the model in place now (the interface's layout being current).
    void Place();
};

}  // namespace game
