#pragma once

#include "engine/core/behaviour.h"

namespace engine {

class GameObject;

// Fades and switches a whole branch of the interface: `alpha` multiplies the
// alpha of everything below, `interactable` false disables the controls
// below, `blocksRaycasts` false lets the pointer pass through them.
// `ignoreParentGroups` stops the groups above from having a say.
class CanvasGroup : public Behaviour {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // Whether the live groups on `object` and its parents let its controls
    // be used.
    static bool AllowsInteraction(const GameObject* object);
};

}  // namespace engine
