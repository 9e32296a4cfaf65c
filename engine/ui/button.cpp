#include "engine/ui/button.h"

namespace engine {

void Button::OnPointerClick(PointerEventData& /*eventData*/) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace engine
