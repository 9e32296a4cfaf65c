#pragma once

#include "engine/core/behaviour.h"
#include "engine/ui/rect.h"

class GameObject;

// Clips everything below to this element's rectangle, both what is drawn
// and where the pointer can hit (a scroll view's viewport).
class RectMask2D : public Behaviour {
public:
    // The screen rectangle `object` is clipped to by the live masks above
    // it; false when nothing clips it.
    static bool ClipRectFor(const GameObject* object, Rect& clip);
};
