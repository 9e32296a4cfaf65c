#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/math/vector2.h"
#include "engine/ui/pointer_event_data.h"

namespace engine {

// Turns the pointer into interface events. Once per frame, in the input
// phase right after input is sampled, the current event system reads the
// first finger (the left mouse button) and its position, finds the topmost
// element under it and sends enter/exit, down, up, click and drag events to
// the handlers on it or its nearest ancestor that handles them. A drag
// begins once the pointer has moved `pixelDragThreshold` pixels from where it
// went down; a drag taken by another element (a scroll view behind a button)
// cancels the click. Tests may feed the pointer directly with
// ProcessPointer; it is what the frame hook calls with the input's values.
// There is one per scene: the first live one is current.
class EventSystem : public Behaviour {
public:
    int pixelDragThreshold = 10;
    // False leaves the pointer to ProcessPointer calls alone (tests and
    // tools that drive the interface themselves while frames run).
    bool usesInput = true;

    static EventSystem* current();

    // Whether any interface element (a raycast target) is under the pointer
    // now. Game code asks this to ignore touches meant for the interface.
    bool IsPointerOverGameObject() const;
    bool IsPointerOverGameObject(Vector2 screenPosition) const;

    // Every raycast target under a screen point, topmost first: higher
    // canvas sorting order first, then later-drawn elements first.
    std::vector<RaycastResult> RaycastAll(Vector2 screenPosition) const;

    // One frame of pointer state: pressed (first finger down / left button)
    // and position in screen pixels, bottom-left origin.
    void ProcessPointer(bool pressed, Vector2 position);
    // The system took the pointer away: releases without a click.
    void CancelPointer();
    const PointerEventData& pointer() const { return pointer_; }
    bool pointerPressed() const { return pressed_; }

protected:
    void OnEngineEnable() override;
    void OnEngineDisable() override;

private:
    // Reads Input once for the frame.
    void ProcessInputFrame();
    void ProcessPress();
    void ProcessRelease(bool allowClick);
    void ProcessDrag();
    void UpdateHover(GameObject* target);
    static void InstallFrameHook();

    // The hits of the latest raycast, with the point and the interface's
    // fingerprint they were found for: a pointer resting over an interface
    // that did not change needs no new raycast.
    struct KnownHits {
        bool valid = false;
        Vector2 point;
        std::uint64_t stamp = 0;
        std::vector<RaycastResult> hits;
    };
    const std::vector<RaycastResult>& HitsAt(Vector2 screenPosition) const;

    PointerEventData pointer_;
    bool pressed_ = false;
    bool hasPosition_ = false;
    mutable KnownHits known_;
};

}  // namespace engine
