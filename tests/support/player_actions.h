#pragma once

#include <cmath>

#include "engine/core/component.h"
#include "engine/core/player_loop.h"
#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"

using namespace engine;

// Deterministic frames until `seconds` of game time have passed, and one
// more, so that whatever fell due by then has happened.
inline void RunSeconds(float seconds) {
    PlayerLoop::RunFrames(static_cast<int>(std::ceil(seconds / Time::deterministicStep())) + 1);
}

// A finger's press and release at the centre of an interface element,
// through the event system, as a player answers an overlay.
inline void TapOn(EventSystem& events, const Component& element) {
    Canvas::ForceUpdateCanvases();
    const Rect area = static_cast<const RectTransform*>(element.transform())->worldRect();
    const Vector2 centre{area.x + area.width * 0.5f, area.y + area.height * 0.5f};
    events.ProcessPointer(true, centre);
    events.ProcessPointer(false, centre);
}
