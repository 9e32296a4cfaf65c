#pragma once

#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class RectTransform;
}  // namespace engine

namespace game {

// The level's target picture is a small tile of the product standing before
// the game camera, seen through the interface's target circle. The tile is
// put on the camera's ray through the circle's centre every frame, facing
// the camera and sized so its corners stay inside the circle, so it stays in
// its circle whatever the window's shape and however the camera moves.
class TargetPictureFit : public engine::MonoBehaviour {
public:
    // The interface's circle the picture is seen through.
    engine::Ref<engine::RectTransform> _Circle;
    // How far before the camera the picture floats: well past the near
    // plane, well before the mould.
    float _Distance = 1.5f;
    // Share of the circle's radius the picture's corners may reach.
    float _Fill = 0.9f;
    // Half the diagonal of the picture at scale 1.
    float _HalfDiagonal = 1.0f;

    void LateUpdate() override;
};

}  // namespace game
