#pragma once

#include "engine/math/vector2.h"

namespace engine {

// Pointer callbacks on an object's own collider, as the original engine sends
// them: OnMouseDown to the scripts of the collider under the pointer when the
// button goes down, OnMouseDrag to that same object every later frame while it
// is held (wherever the pointer is), OnMouseUp to it when released. The ray
// comes from the main camera through the pointer; it hits triggers when
// Physics::queriesHitTriggers() says so (the default), and never the "ignore
// raycast" layer nor layers the camera does not draw.
class ColliderPointerEvents {
public:
    // Once per frame, in the input phase. `screenPosition` is in pixels from
    // the bottom-left corner.
    static void Process(bool pressed, Vector2 screenPosition);
    // Forgets the pressed object (also on Runtime::Reset).
    static void Reset();

private:
    static void Press(Vector2 screenPosition);
};

}  // namespace engine
