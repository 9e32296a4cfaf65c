#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/math/vector2.h"
#include "engine/render/ui_draw_list.h"
#include "engine/ui/interface_stamp.h"
#include "engine/ui/pointer_event_data.h"

namespace engine {

class RectTransform;

// The root of an interface: a screen-space overlay whose rectangle covers the
// screen. It is laid out at a reference resolution (portrait 1080x1920) and
// scaled to the actual screen, matching the width, the height or a blend of
// the two (in log space, so halving and doubling weigh the same). Canvases
// draw in increasing sortingOrder (equal orders in the order they were
// enabled); their elements in hierarchy order, children after their parent,
// so later siblings are on top. The object must have a RectTransform.
class Canvas : public Behaviour {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1080.0f, 1920.0f};
    // 0 matches the width, 1 the height.
    float matchWidthOrHeight = 0.0f;
    // The whole reference resolution stays on the screen: the smaller of
    // the width and the height scale is taken, so a screen wider than the
    // reference's shape adds room at the sides and a narrower one above and
    // below (matchWidthOrHeight is then not used).
    bool expand = false;
    // The scale under ConstantPixelSize.
    float constantScaleFactor = 1.0f;
    int sortingOrder = 0;

    RectTransform* rectTransform() const;
    // Screen pixels per canvas unit at the current screen size.
    float scaleFactor() const;
    static float ComputeScaleFactor(Vector2 screenSize, Vector2 referenceResolution,
                                    float matchWidthOrHeight);
    // Not nested inside another canvas.
    bool isRootCanvas() const;

    // Live root canvases, in drawing order.
    static std::vector<Canvas*> RootCanvases();
    // Fits every root canvas to the screen and brings layout up to date
    // (layout groups, size fitters, rectangles). Drawing and hit testing do
    // this first; call it to read positions right after changing them.
    // Skipped when nothing the pass reads changed since a pass that found
    // nothing to do.
    static void ForceUpdateCanvases();
    // Brings layout up to date and returns the fingerprint of what the hit
    // test reads: equal values mean a hit test at the same point answers the
    // same.
    static std::uint64_t UpdatedHitStamp();
    // RaycastAll for a caller that has just brought layout up to date.
    static std::vector<RaycastResult> RaycastLaidOut(Vector2 screenPoint);
    // Appends the triangles of every live canvas, in drawing order.
    static void BuildDrawList(UIDrawList& list);
    // Every raycast target under a screen point, topmost first.
    static std::vector<RaycastResult> RaycastAll(Vector2 screenPoint);

protected:
    void OnEngineEnable() override;
    void OnEngineDisable() override;

private:
    // True when it had to change anything.
    bool FitToScreen();
    // Brings this canvas's layout up to date unless nothing it reads changed
    // since a pass that found nothing to do; returns its fingerprint.
    InterfaceStamp UpdateLayout();

    // The layout fingerprint after the latest pass that changed nothing; 0
    // when there is none.
    std::uint64_t settledLayout_ = 0;
    void BuildInto(UIDrawList& list) const;
};

}  // namespace engine
