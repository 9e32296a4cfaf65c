#include "engine/ui/layout_utility.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {

const LayoutElement* LiveElement(const RectTransform* rect) {
    const LayoutElement* element = rect->GetComponent<LayoutElement>();
    return element != nullptr && element->isActiveAndEnabled() ? element : nullptr;
}

const LayoutGroup* LiveGroup(const RectTransform* rect) {
    const LayoutGroup* group = rect->GetComponent<LayoutGroup>();
    return group != nullptr && group->isActiveAndEnabled() ? group : nullptr;
}

float GraphicPreferred(const RectTransform* rect, int axis) {
    float size = 0.0f;
    for (const Graphic* graphic : rect->GetComponents<Graphic>()) {
        if (!graphic->isActiveAndEnabled()) continue;
        size = std::max(size, axis == 0 ? graphic->preferredWidth() : graphic->preferredHeight());
    }
    return size;
}

}  // namespace

bool LayoutUtility::IgnoresLayout(const RectTransform* rect) {
    const LayoutElement* element = rect != nullptr ? LiveElement(rect) : nullptr;
    return element != nullptr && element->ignoreLayout;
}

float LayoutUtility::GetMinSize(const RectTransform* rect, int axis) {
    if (rect == nullptr) return 0.0f;
    if (const LayoutElement* element = LiveElement(rect)) {
        const float value = axis == 0 ? element->minWidth : element->minHeight;
        if (value >= 0.0f) return value;
    }
    if (const LayoutGroup* group = LiveGroup(rect)) return group->minSize(axis);
    return 0.0f;
}

float LayoutUtility::GetPreferredSize(const RectTransform* rect, int axis) {
    if (rect == nullptr) return 0.0f;
    float preferred = -1.0f;
    if (const LayoutElement* element = LiveElement(rect)) {
        preferred = axis == 0 ? element->preferredWidth : element->preferredHeight;
    }
    if (preferred < 0.0f) {
        const LayoutGroup* group = LiveGroup(rect);
        preferred = group != nullptr ? group->preferredSize(axis) : GraphicPreferred(rect, axis);
    }
    return std::max(preferred, GetMinSize(rect, axis));
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rect, int axis) {
    if (rect == nullptr) return 0.0f;
    if (const LayoutElement* element = LiveElement(rect)) {
        const float value = axis == 0 ? element->flexibleWidth : element->flexibleHeight;
        if (value >= 0.0f) return value;
    }
    if (const LayoutGroup* group = LiveGroup(rect)) return group->flexibleSize(axis);
    return 0.0f;
}

}  // namespace engine
