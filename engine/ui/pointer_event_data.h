#pragma once

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/math/vector2.h"

namespace engine {

class Graphic;

// One interface element found under a screen point.
struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Graphic> graphic;
    // Sorting order of the root canvas, and the drawing position over all
    // canvases (higher is drawn later, so on top).
    int sortingOrder = 0;
    int depth = 0;
    Vector2 screenPosition;

    bool isValid() const { return static_cast<bool>(gameObject); }
};

// The pointer (mouse or first finger) as the interface sees it while it
// sends press, click and drag events.
struct PointerEventData {
    Vector2 position;
    Vector2 delta;
    Vector2 pressPosition;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    // The element under the pointer that handles enter and exit.
    Ref<GameObject> pointerEnter;
    // The element that took the press (handles down, or else click).
    Ref<GameObject> pointerPress;
    // The element hit by the press, handler or not.
    Ref<GameObject> rawPointerPress;
    // The element that receives drag events.
    Ref<GameObject> pointerDrag;
    // Elements the pointer is inside, innermost first.
    std::vector<Ref<GameObject>> hovered;
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    int clickCount = 0;
    // Set by a handler to tell later ones the event was dealt with.
    bool used = false;

    void Use() { used = true; }
};

}  // namespace engine
