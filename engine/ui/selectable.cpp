#include "engine/ui/selectable.h"

#include "engine/core/time.h"
#include "engine/ui/canvas_group.h"

namespace engine {

Selectable::Selectable(const Selectable& other)
    : MonoBehaviour(other),
      IPointerDownHandler(other),
      IPointerUpHandler(other),
      IPointerEnterHandler(other),
      IPointerExitHandler(other),
      interactable(other.interactable),
      transition(other.transition),
      colors(other.colors),
      targetGraphic(other.targetGraphic) {}

bool Selectable::IsInteractable() const {
    return interactable && CanvasGroup::AllowsInteraction(gameObject());
}

Selectable::SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_ && pointerInside_) return SelectionState::Pressed;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::OnPointerDown(PointerEventData& /*eventData*/) {
    if (IsInteractable()) pointerDown_ = true;
}

void Selectable::OnPointerUp(PointerEventData& /*eventData*/) { pointerDown_ = false; }

void Selectable::OnPointerEnter(PointerEventData& /*eventData*/) { pointerInside_ = true; }

void Selectable::OnPointerExit(PointerEventData& /*eventData*/) { pointerInside_ = false; }

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() { SnapTint(); }

void Selectable::Start() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
    SnapTint();
}

void Selectable::OnDisable() {
    pointerDown_ = false;
    pointerInside_ = false;
    SnapTint();
}

Color Selectable::TargetTint() const {
    if (transition != Transition::ColorTint) return Color::white();
    Color state = colors.normalColor;
    switch (currentSelectionState()) {
        case SelectionState::Normal:
            break;
        case SelectionState::Highlighted:
            state = colors.highlightedColor;
            break;
        case SelectionState::Pressed:
            state = colors.pressedColor;
            break;
        case SelectionState::Disabled:
            state = colors.disabledColor;
            break;
    }
    return state * colors.colorMultiplier;
}

void Selectable::SnapTint() {
    if (Graphic* graphic = targetGraphic.get()) graphic->SetTint(TargetTint());
}

void Selectable::LateUpdate() {
    Graphic* graphic = targetGraphic.get();
    if (graphic == nullptr) return;
    const Color target = TargetTint();
    if (colors.fadeDuration <= 0.0f) {
        graphic->SetTint(target);
        return;
    }
    // Every channel covers the full range in fadeDuration.
    const float step = Time::unscaledDeltaTime() / colors.fadeDuration;
    const Color current = graphic->tint();
    graphic->SetTint({Mathf::MoveTowards(current.r, target.r, step),
                      Mathf::MoveTowards(current.g, target.g, step),
                      Mathf::MoveTowards(current.b, target.b, step),
                      Mathf::MoveTowards(current.a, target.a, step)});
}

}  // namespace engine
