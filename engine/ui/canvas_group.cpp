#include "engine/ui/canvas_group.h"

#include "engine/core/game_object.h"

namespace {

// Visits the live groups from `object` upwards until one ignores its
// parents; `visit` returns false to stop early.
template <class Visit>
void ForEachGroup(const GameObject* object, Visit&& visit) {
    for (const Transform* node = object != nullptr ? object->transform() : nullptr; node != nullptr;
         node = node->parent()) {
        const CanvasGroup* group = node->gameObject()->GetComponent<CanvasGroup>();
        if (group == nullptr || !group->isActiveAndEnabled()) continue;
        if (!visit(*group) || group->ignoreParentGroups) return;
    }
}

}  // namespace

float CanvasGroup::EffectiveAlpha(const GameObject* object) {
    float alpha = 1.0f;
    ForEachGroup(object, [&alpha](const CanvasGroup& group) {
        alpha *= group.alpha;
        return true;
    });
    return alpha;
}

bool CanvasGroup::AllowsInteraction(const GameObject* object) {
    bool allowed = true;
    ForEachGroup(object, [&allowed](const CanvasGroup& group) {
        allowed = group.interactable;
        return allowed;
    });
    return allowed;
}

bool CanvasGroup::AllowsRaycasts(const GameObject* object) {
    bool allowed = true;
    ForEachGroup(object, [&allowed](const CanvasGroup& group) {
        allowed = group.blocksRaycasts;
        return allowed;
    });
    return allowed;
}
