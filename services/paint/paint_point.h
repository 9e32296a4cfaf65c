#pragma once

#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace engine {
class Object;
}
// One paint request at a world point. The rotation's forward is the way a
// decal is projected (into the surface); a sphere ignores it.
struct PaintPoint {
    engine::Vector3 position;
    engine::Quaternion rotation = engine::Quaternion::identity();
    // A preview is shown until the next paint or the next frame, and never
    // kept or saved.
    bool preview = false;
    int priority = 0;
    // 0..1, scales the brush's strength.
    float pressure = 1.0f;
    // Who asked, for the requester's own bookkeeping; never followed.
    const engine::Object* owner = nullptr;
};
