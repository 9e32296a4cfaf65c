#pragma once

#include "engine/ui/persistent_event.h"
#include "engine/ui/selectable.h"

namespace engine {

// A pressable control: a click (press and release on it, no drag) raises
// onClick while it is interactable.
class Button : public Selectable, public IPointerClickHandler {
public:
    PersistentEvent<> onClick;

    void OnPointerClick(PointerEventData& eventData) override;
};

}  // namespace engine
