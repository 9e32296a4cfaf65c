#include "engine/ui/horizontal_or_vertical_layout_group.h"

#include <algorithm>

#include "engine/ui/layout_utility.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {

float SizeOf(const RectTransform* rect, int axis) {
    const Rect area = rect->rect();
    return axis == 0 ? area.width : area.height;
}

}  // namespace

HorizontalOrVerticalLayoutGroup::Sizes HorizontalOrVerticalLayoutGroup::ChildSizes(
    const RectTransform* child, int axis) const {
    Sizes sizes;
    if (controls(axis)) {
        sizes.min = LayoutUtility::GetMinSize(child, axis);
        sizes.preferred = LayoutUtility::GetPreferredSize(child, axis);
        sizes.flexible = LayoutUtility::GetFlexibleSize(child, axis);
    } else {
        sizes.min = sizes.preferred = SizeOf(child, axis);
    }
    if (expands(axis)) sizes.flexible = std::max(sizes.flexible, 1.0f);
    return sizes;
}

HorizontalOrVerticalLayoutGroup::Sizes HorizontalOrVerticalLayoutGroup::Totals(int axis) const {
    const std::vector<RectTransform*> children = rectChildren();
    Sizes total;
    const bool main = isMainAxis(axis);
    for (const RectTransform* child : children) {
        const Sizes sizes = ChildSizes(child, axis);
        if (main) {
            total.min += sizes.min;
            total.preferred += sizes.preferred;
            total.flexible += sizes.flexible;
        } else {
            total.min = std::max(total.min, sizes.min);
            total.preferred = std::max(total.preferred, sizes.preferred);
            total.flexible = std::max(total.flexible, sizes.flexible);
        }
    }
    if (main && !children.empty()) {
        const float gaps = spacing * static_cast<float>(children.size() - 1);
        total.min += gaps;
        total.preferred += gaps;
    }
    total.min += PaddingTotal(axis);
    total.preferred = std::max(total.preferred + PaddingTotal(axis), total.min);
    return total;
}

float HorizontalOrVerticalLayoutGroup::minSize(int axis) const { return Totals(axis).min; }
float HorizontalOrVerticalLayoutGroup::preferredSize(int axis) const {
    return Totals(axis).preferred;
}
float HorizontalOrVerticalLayoutGroup::flexibleSize(int axis) const {
    return Totals(axis).flexible;
}

void HorizontalOrVerticalLayoutGroup::SetLayout(int axis) {
    if (rectTransform() == nullptr) return;
    if (isMainAxis(axis)) {
        LayoutMainAxis(axis);
    } else {
        LayoutCrossAxis(axis);
    }
}

void HorizontalOrVerticalLayoutGroup::LayoutMainAxis(int axis) {
    std::vector<RectTransform*> children = rectChildren();
    if (reverseArrangement) std::reverse(children.begin(), children.end());
    const Sizes total = Totals(axis);
    const float size = SizeOf(rectTransform(), axis);
    float position = PaddingStart(axis);
    float flexibleShare = 0.0f;
    const float surplus = size - total.preferred;
    if (surplus > 0.0f) {
        if (total.flexible == 0.0f) {
            position = StartOffset(axis, total.preferred - PaddingTotal(axis));
        } else {
            flexibleShare = surplus / total.flexible;
        }
    }
    // Short of the preferred total, children shrink towards their minimum.
    float towardsPreferred = 1.0f;
    if (total.min != total.preferred) {
        towardsPreferred = Mathf::Clamp01((size - total.min) / (total.preferred - total.min));
    }
    for (RectTransform* child : children) {
        const Sizes sizes = ChildSizes(child, axis);
        const float childSize = Mathf::Lerp(sizes.min, sizes.preferred, towardsPreferred) +
                                sizes.flexible * flexibleShare;
        if (controls(axis)) {
            SetChildAlongAxis(child, axis, position, childSize);
        } else {
            const float inCell = (childSize - SizeOf(child, axis)) * AlignmentOnAxis(axis);
            SetChildAlongAxis(child, axis, position + inCell);
        }
        position += childSize + spacing;
    }
}

void HorizontalOrVerticalLayoutGroup::LayoutCrossAxis(int axis) {
    const float size = SizeOf(rectTransform(), axis);
    const float inner = size - PaddingTotal(axis);
    for (RectTransform* child : rectChildren()) {
        const Sizes sizes = ChildSizes(child, axis);
        const float required = std::clamp(
            inner, sizes.min, std::max(sizes.min, sizes.flexible > 0.0f ? size : sizes.preferred));
        const float start = StartOffset(axis, required);
        if (controls(axis)) {
            SetChildAlongAxis(child, axis, start, required);
        } else {
            const float inCell = (required - SizeOf(child, axis)) * AlignmentOnAxis(axis);
            SetChildAlongAxis(child, axis, start + inCell);
        }
    }
}

}  // namespace engine
