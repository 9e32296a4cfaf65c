#pragma once

#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace engine {

// Game code keeps references to objects that may be gone (a missing
// reference does nothing, as the game expects); these act only on live ones.

inline void SetActiveIfAlive(const Ref<GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

// Activates or deactivates the object a live component sits on.
template <class TComponent>
void SetActiveIfAlive(const Ref<TComponent>& component, bool active) {
    if (component) component->gameObject()->SetActive(active);
}

// Enables or disables a live behaviour or renderer.
template <class TComponent>
void SetEnabledIfAlive(const Ref<TComponent>& component, bool enabled) {
    if (component) component->SetEnabled(enabled);
}

}  // namespace engine
