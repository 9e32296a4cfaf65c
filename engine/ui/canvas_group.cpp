#include "engine/ui/canvas_group.h"

#include "engine/core/game_object.h"

namespace engine {

bool CanvasGroup::AllowsInteraction(const GameObject* object) {
    for (const Transform* node = object != nullptr ? object->transform() : nullptr; node != nullptr;
         node = node->parent()) {
        const CanvasGroup* group = node->gameObject()->GetComponent<CanvasGroup>();
        if (group == nullptr || !group->isActiveAndEnabled()) continue;
        if (!group->interactable) return false;
        if (group->ignoreParentGroups) return true;
    }
    return true;
}

}  // namespace engine
