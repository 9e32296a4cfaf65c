#include "engine/ui/layout_group.h"

#include "engine/core/game_object.h"
#include "engine/ui/layout_utility.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {

float& AxisOf(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

}  // namespace

RectTransform* LayoutGroup::rectTransform() const {
    return ComponentCast<RectTransform>::From(transform());
}

std::vector<RectTransform*> LayoutGroup::rectChildren() const {
    std::vector<RectTransform*> children;
    for (Transform* child : transform()->children()) {
        auto* rect = ComponentCast<RectTransform>::From(child);
        if (rect == nullptr || !rect->gameObject()->activeInHierarchy()) continue;
        if (LayoutUtility::IgnoresLayout(rect)) continue;
        children.push_back(rect);
    }
    return children;
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
    // Layout runs from the top down, so "upper" is the start vertically.
    return axis == 0 ? HorizontalFraction(childAlignment) : 1.0f - VerticalFraction(childAlignment);
}

float LayoutGroup::StartOffset(int axis, float requiredSpace) const {
    const RectTransform* rect = rectTransform();
    const float available = rect == nullptr ? 0.0f
                            : axis == 0     ? rect->rect().width
                                            : rect->rect().height;
    const float surplus = available - (requiredSpace + PaddingTotal(axis));
    return PaddingStart(axis) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float position, float size) {
    if (child == nullptr) return;
    child->SetInsetAndSizeFromParentEdge(
        axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, position, size);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float position) {
    if (child == nullptr) return;
    Vector2 size = child->rect().size();
    SetChildAlongAxis(child, axis, position, AxisOf(size, axis));
}

}  // namespace engine
