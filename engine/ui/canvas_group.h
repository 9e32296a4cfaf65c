#pragma once

#include "engine/core/behaviour.h"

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

    // The combined effect of the live groups on `object` and its parents.
    static float EffectiveAlpha(const GameObject* object);
    static bool AllowsInteraction(const GameObject* object);
    static bool AllowsRaycasts(const GameObject* object);
};
