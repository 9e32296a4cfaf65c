#pragma once

#include "engine/ui/layout_group.h"

namespace engine {

class RectTransform;

// Children in one row or one column, `spacing` apart. With control of a
// child's size the group sets it (preferred size, plus a share of spare room
// by flexible size); without, the child keeps its size and only moves. Force
// expand gives every child a flexible share of at least 1.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0.0f;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool reverseArrangement = false;

    float minSize(int axis) const override;
    float preferredSize(int axis) const override;
    float flexibleSize(int axis) const override;
    void SetLayout(int axis) override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

private:
    struct Sizes {
        float min = 0, preferred = 0, flexible = 0;
    };
    Sizes ChildSizes(const RectTransform* child, int axis) const;
    Sizes Totals(int axis) const;
    bool controls(int axis) const { return axis == 0 ? childControlWidth : childControlHeight; }
    bool expands(int axis) const {
        return axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    }
    bool isMainAxis(int axis) const { return (axis == 1) == vertical_; }
    void LayoutMainAxis(int axis);
    void LayoutCrossAxis(int axis);

    bool vertical_;
};

}  // namespace engine
