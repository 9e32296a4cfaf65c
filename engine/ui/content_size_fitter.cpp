#include "engine/ui/content_size_fitter.h"

#include "engine/core/component_cast.h"
#include "engine/ui/layout_utility.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void ContentSizeFitter::SetLayout(int axis) {
    auto* rect = ComponentCast<RectTransform>::From(transform());
    const FitMode fit = axis == 0 ? horizontalFit : verticalFit;
    if (rect == nullptr || fit == FitMode::Unconstrained) return;
    const float size = fit == FitMode::MinSize ? LayoutUtility::GetMinSize(rect, axis)
                                               : LayoutUtility::GetPreferredSize(rect, axis);
    const Rect current = rect->rect();
    if ((axis == 0 ? current.width : current.height) == size) return;
    rect->SetSizeWithCurrentAnchors(
        axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}

}  // namespace engine
