#pragma once

#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

class SceneBuilder;

// The main camera with the poses it moves between during a level, and the
// light of the scene.
class CameraRigBuilder {
public:
    // `gallery` is where the camera's last pose looks at the wall, which
    // reaches `galleryHalfSize` either side of it; the orthographic view there
    // sees the wall's whole height.
    static void Build(SceneBuilder& scene, engine::Vector3 gallery,
                      engine::Vector2 galleryHalfSize);
};
