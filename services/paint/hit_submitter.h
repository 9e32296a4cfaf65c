#pragma once

#include "engine/core/event.h"
#include "engine/core/mono_behaviour.h"
#include "engine/math/vector2.h"
#include "services/paint/paint_point.h"

namespace engine {
class Camera;
struct RaycastHit;
}  // namespace engine
// The base of behaviours that turn input into paint requests. It holds what
// such a behaviour needs around the request: the camera rule, whether a
// screen point is over the interface, the held state of its paint button and
// the scale of screen offsets. A request is handed on two ways:
//   SubmitPoint tells the listeners of `pointSubmitted` (aim marks, tools
//     that follow the paint) about the point; it paints nothing itself;
//   SubmitHit makes every painter on this object paint at the hit.
// So a request that sends both paints each spot once.
class HitSubmitter : public engine::MonoBehaviour {
public:
    engine::Event<const PaintPoint&> pointSubmitted;

    void SubmitPoint(const PaintPoint& point);
    // True when some painter changed a texel.
    bool SubmitHit(const engine::RaycastHit& hit, const PaintPoint& point);

    // The given camera, else the main camera; null when there is neither.
    static engine::Camera* ResolveCamera(engine::Camera* given);
    // Whether an interface element is under the screen point (pixels,
    // bottom-left origin); false without an event system.
    static bool IsOverInterface(engine::Vector2 screenPosition);
    // Screen offsets are given for the 1920-pixel-high portrait reference;
    // this turns them into pixels of the screen in use.
    static float ScaleFactor();

    // Reads the paint button (a mouse button, 0 the primary) for this frame.
    void UpdateInput(int mouseButton);
    bool buttonHeld() const { return buttonHeld_; }

private:
    bool buttonHeld_ = false;
};
