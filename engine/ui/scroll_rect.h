#pragma once

#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/vector2.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/persistent_event.h"
#include "engine/ui/rect.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scrollbar.h"

namespace engine {

// A scroll view: dragging moves `content` inside `viewport` (this object when
// none is set) along the allowed axes. Elastic lets the content go past its
// edges and springs back over about `elasticity` seconds; Clamped stops it
// at the edges. With inertia the content keeps moving after release and
// slows by `decelerationRate` per second. A bound scrollbar shows and sets
// the normalised position (0 left/bottom, 1 right/top).
class ScrollRect : public MonoBehaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    ScrollRect() = default;
    ScrollRect(const ScrollRect& other);

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    Ref<Scrollbar> horizontalScrollbar;
    Ref<Scrollbar> verticalScrollbar;
    PersistentEvent<Vector2> onValueChanged;

    Vector2 velocity() const { return velocity_; }
    void SetVelocity(Vector2 velocity) { velocity_ = velocity; }
    void StopMovement() { velocity_ = Vector2::zero(); }
    bool dragging() const { return dragging_; }

    Vector2 normalizedPosition() const;
    float horizontalNormalizedPosition() const;
    float verticalNormalizedPosition() const;
    void SetNormalizedPosition(Vector2 position);
    void SetHorizontalNormalizedPosition(float position);
    void SetVerticalNormalizedPosition(float position);

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    RectTransform* viewRect() const;
    // Content bounds and view bounds in the viewport's local units.
    Rect ContentBounds() const;
    Rect ViewBounds() const;
    // How far the content lies outside the view if moved by `delta`.
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentAnchoredPosition(Vector2 position);
    void SetNormalizedAxis(float value, int axis);
    float NormalizedAxis(int axis) const;
    void SyncScrollbars();
    void ApplyScrollbarInput();
    static float RubberDelta(float overStretching, float viewSize);

    Vector2 velocity_;
    bool dragging_ = false;
    Vector2 pointerStartLocal_;
    Vector2 contentStartPosition_;
    Vector2 previousContentPosition_;
    bool hasPrevious_ = false;
    float lastHorizontalBarValue_ = -1.0f;
    float lastVerticalBarValue_ = -1.0f;
};

}  // namespace engine
