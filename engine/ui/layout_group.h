#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/ui/text_anchor.h"

namespace engine {

class RectTransform;

struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;

    constexpr int horizontal() const { return left + right; }
    constexpr int vertical() const { return top + bottom; }
};

// Places and sizes the active children of its rectangle. The canvas runs
// every group before drawing: first all horizontal placement (parents before
// children), then all vertical, so wrapped text sees its final width.
// Positions are measured from the upper-left corner, downwards, and each
// placed child gets its anchors set to that corner.
class LayoutGroup : public Behaviour {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // Sizes this group would like for its children (padding included).
    virtual float minSize(int axis) const = 0;
    virtual float preferredSize(int axis) const = 0;
    virtual float flexibleSize(int axis) const = 0;
    // Places the children along one axis (0 horizontal, 1 vertical).
    virtual void SetLayout(int axis) = 0;

    RectTransform* rectTransform() const;
    // Active children that take part in the layout, in sibling order.
    std::vector<RectTransform*> rectChildren() const;

protected:
    // 0 at the start edge (left or top), 0.5 centred, 1 at the far edge.
    float AlignmentOnAxis(int axis) const;
    // Where a block `requiredSpace` long (padding not included) starts.
    float StartOffset(int axis, float requiredSpace) const;
    float PaddingStart(int axis) const { return axis == 0 ? padding.left : padding.top; }
    float PaddingTotal(int axis) const {
        return static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    }
    static void SetChildAlongAxis(RectTransform* child, int axis, float position, float size);
    static void SetChildAlongAxis(RectTransform* child, int axis, float position);
};

}  // namespace engine
