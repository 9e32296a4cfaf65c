#pragma once

#include "engine/core/ref.h"
#include "engine/ui/persistent_event.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace engine {

// A track with a handle: `value` (0..1) is where the handle sits, `size`
// (0..1) how much of the track it covers. Dragging the handle or pressing the
// track moves the value; a scroll view binds one to its content.
class Scrollbar : public Selectable,
                  public IInitializePotentialDragHandler,
                  public IBeginDragHandler,
                  public IDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    // Its anchors are driven; parent it to a child of the track that spans
    // the track (the sliding area).
    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    // 0 moves freely; otherwise the value snaps to that many steps.
    int numberOfSteps = 0;
    PersistentEvent<float> onValueChanged;

    float value() const { return value_; }
    float size() const { return size_; }
    // Clamped to 0..1; raises onValueChanged when it changes.
    void SetValue(float value);
    // Sets the value without raising onValueChanged.
    void SetValueWithoutNotify(float value);
    void SetSize(float size);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;

protected:
    void OnEnable() override;

private:
    bool horizontal() const;
    bool reversed() const;
    void UpdateHandle();
    float StepValue(float value) const;
    // Sets the value so that the handle centre follows the pointer.
    void DragTo(Vector2 screenPoint);

    float value_ = 0.0f;
    float size_ = 0.2f;
    Vector2 grabOffset_;
};

}  // namespace engine
