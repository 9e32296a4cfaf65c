#pragma once

#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/graphic.h"

namespace engine {

// Tints a control's graphic by its state.
struct ColorBlock {
    Color normalColor = Color::white();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;
    // Seconds (unscaled) to blend from one state's tint to the next.
    float fadeDuration = 0.1f;
};

// A control the player can press. It is pressed while the pointer went down
// on it and is still inside it; `interactable` false (or a canvas group that
// disables interaction) turns it off and shows the disabled tint.
class Selectable : public MonoBehaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    enum class Transition { None, ColorTint };
    enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

    Selectable() = default;
    Selectable(const Selectable& other);

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    // Defaults to the graphic on the same object (also one added after the
    // control, by the time the control starts).
    Ref<Graphic> targetGraphic;

    bool IsInteractable() const;
    SelectionState currentSelectionState() const;
    bool isPointerInside() const { return pointerInside_; }
    bool isPointerDown() const { return pointerDown_; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    Color TargetTint() const;
    void SnapTint();

    bool pointerInside_ = false;
    bool pointerDown_ = false;
};

}  // namespace engine
