#pragma once

#include "engine/math/vector3.h"

class SceneBuilder;

using namespace engine;

// The main camera with the poses it moves between during a level, and the
// light of the scene.
class CameraRigBuilder {
public:
    // `gallery` is where the camera's last pose looks; the orthographic view
    // there sees `galleryHalfHeight` above and below it.
    static void Build(SceneBuilder& scene, Vector3 gallery, float galleryHalfHeight);
};
