#pragma once

#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/vector3.h"

namespace engine {
class Camera;
}  // namespace engine

namespace game {

// Keeps its object inside what a camera looking down on the table sees: x
// stays `objectWidth` and z `objectHeight` inside the view's edges, once
// everything else has moved this frame; y is left alone.
// The view's edges are measured once, on the first frame, at the object's
// depth in front of the camera.
class CameraBoundConstraints : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Camera> MainCamera;
    float objectWidth = 0.0f;
    float objectHeight = 0.0f;

    void Start() override;
    void LateUpdate() override;

private:
    // The world points of the screen's top-right and bottom-left corners.
    engine::Vector3 screenBounds;
    engine::Vector3 lowCorner;
    bool measured_ = false;
};

}  // namespace game
