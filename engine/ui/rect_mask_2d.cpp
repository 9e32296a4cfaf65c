#include "engine/ui/rect_mask_2d.h"

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

bool RectMask2D::ClipRectFor(const GameObject* object, Rect& clip) {
    bool clipped = false;
    for (const Transform* node = object != nullptr ? object->transform() : nullptr; node != nullptr;
         node = node->parent()) {
        const RectMask2D* mask = node->gameObject()->GetComponent<RectMask2D>();
        const auto* rect = dynamic_cast<const RectTransform*>(node);
        if (mask == nullptr || !mask->isActiveAndEnabled() || rect == nullptr) continue;
        clip = clipped ? Rect::Intersect(clip, rect->worldRect()) : rect->worldRect();
        clipped = true;
    }
    return clipped;
}
