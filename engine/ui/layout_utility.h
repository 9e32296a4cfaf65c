#pragma once

namespace engine {

class RectTransform;

// The sizes layout groups and size fitters read from an element, per axis
// (0 horizontal, 1 vertical): a live LayoutElement's values win, then a
// layout group's totals, then the largest of its graphics' own sizes.
class LayoutUtility {
public:
    static float GetMinSize(const RectTransform* rect, int axis);
    // Never less than the minimum size.
    static float GetPreferredSize(const RectTransform* rect, int axis);
    static float GetFlexibleSize(const RectTransform* rect, int axis);
    static bool IgnoresLayout(const RectTransform* rect);
};

}  // namespace engine
