#pragma once

#include "engine/core/mono_behaviour.h"
#include "engine/math/vector3.h"

namespace game {

class CameraController;

// The camera pose that frames one level's mould in portrait, carried by
// the level template. When the played copy of the level starts, the main
// camera takes the pose, and the camera's reset and mould views return to
// it, so a large picture is seen whole in every stage. The finished piece,
// lifted out of the mould, is presented from a pose made from it.
class LevelCameraFraming : public engine::MonoBehaviour {
public:
    engine::Vector3 _CameraPos;
    // Euler angles in degrees.
    engine::Vector3 _CameraRot;

    void Start() override;

private:
    void FramePresentation(CameraController& camera) const;
};

}  // namespace game
