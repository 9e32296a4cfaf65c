#include "engine/ui/scroll_rect.h"

#include <cmath>

#include "engine/core/time.h"

namespace engine {

namespace {

float& AxisOf(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float AxisOf(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

// Below this the content has come to rest (units per second).
constexpr float kRestSpeed = 1.0f;

}  // namespace

ScrollRect::ScrollRect(const ScrollRect& other)
    : MonoBehaviour(other),
      IInitializePotentialDragHandler(other),
      IBeginDragHandler(other),
      IDragHandler(other),
      IEndDragHandler(other),
      content(other.content),
      viewport(other.viewport),
      horizontal(other.horizontal),
      vertical(other.vertical),
      movementType(other.movementType),
      elasticity(other.elasticity),
      inertia(other.inertia),
      decelerationRate(other.decelerationRate),
      horizontalScrollbar(other.horizontalScrollbar),
      verticalScrollbar(other.verticalScrollbar),
      onValueChanged(other.onValueChanged) {}

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* view = viewport.get()) return view;
    return ComponentCast<RectTransform>::From(transform());
}

Rect ScrollRect::ViewBounds() const {
    const RectTransform* view = viewRect();
    return view != nullptr ? view->rect() : Rect{};
}

Rect ScrollRect::ContentBounds() const {
    const RectTransform* view = viewRect();
    const RectTransform* moved = content.get();
    if (view == nullptr || moved == nullptr) return {};
    const Matrix4x4 toView = view->worldToLocalMatrix();
    Vector2 min{Mathf::Infinity, Mathf::Infinity};
    Vector2 max{Mathf::NegativeInfinity, Mathf::NegativeInfinity};
    for (const Vector3& corner : moved->GetWorldCorners()) {
        const Vector3 local = toView.MultiplyPoint3x4(corner);
        min = Vector2::Min(min, {local.x, local.y});
        max = Vector2::Max(max, {local.x, local.y});
    }
    // Content smaller than the view behaves as if it filled the view,
    // around its pivot, so it never scrolls inside the view.
    const Rect viewBounds = ViewBounds();
    Vector2 size = max - min;
    Vector2 centre = (min + max) * 0.5f;
    const Vector2 pivot = moved->pivot();
    for (int axis = 0; axis < 2; ++axis) {
        const float excess = AxisOf(viewBounds.size(), axis) - AxisOf(size, axis);
        if (excess > 0.0f) {
            AxisOf(centre, axis) -= excess * (AxisOf(pivot, axis) - 0.5f);
            AxisOf(size, axis) = AxisOf(viewBounds.size(), axis);
        }
    }
    return {centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, size.x, size.y};
}

Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted) return offset;
    const Rect view = ViewBounds();
    const Rect bounds = ContentBounds();
    const bool allowed[2] = {horizontal, vertical};
    for (int axis = 0; axis < 2; ++axis) {
        if (!allowed[axis]) continue;
        const float min = AxisOf(bounds.min(), axis) + AxisOf(delta, axis);
        const float max = AxisOf(bounds.max(), axis) + AxisOf(delta, axis);
        const float minOffset = AxisOf(view.min(), axis) - min;
        const float maxOffset = AxisOf(view.max(), axis) - max;
        if (minOffset < -0.001f) {
            AxisOf(offset, axis) = minOffset;
        } else if (maxOffset > 0.001f) {
            AxisOf(offset, axis) = maxOffset;
        }
    }
    return offset;
}

float ScrollRect::RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0.0f) return overStretching;
    return (1.0f - 1.0f / (Mathf::Abs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
           Mathf::Sign(overStretching);
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* moved = content.get();
    if (moved == nullptr) return;
    const Vector2 current = moved->anchoredPosition();
    if (!horizontal) position.x = current.x;
    if (!vertical) position.y = current.y;
    if (!(position == current)) moved->SetAnchoredPosition(position);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& /*eventData*/) {
    velocity_ = Vector2::zero();
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    RectTransform* view = viewRect();
    if (!isActiveAndEnabled() || view == nullptr || content.get() == nullptr) return;
    if (!view->ScreenPointToLocalPoint(eventData.position, pointerStartLocal_)) return;
    contentStartPosition_ = content->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    RectTransform* view = viewRect();
    if (!dragging_ || view == nullptr || content.get() == nullptr) return;
    Vector2 local;
    if (!view->ScreenPointToLocalPoint(eventData.position, local)) return;
    Vector2 position = contentStartPosition_ + (local - pointerStartLocal_);
    // Past the edges an elastic view gives way less and less.
    const Vector2 offset = CalculateOffset(position - content->anchoredPosition());
    position += offset;
    if (movementType == MovementType::Elastic) {
        const Rect view = ViewBounds();
        for (int axis = 0; axis < 2; ++axis) {
            const float over = AxisOf(offset, axis);
            if (over != 0.0f) {
                AxisOf(position, axis) -= RubberDelta(over, AxisOf(view.size(), axis));
            }
        }
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& /*eventData*/) { dragging_ = false; }

void ScrollRect::OnEnable() { hasPrevious_ = false; }

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = Vector2::zero();
}

void ScrollRect::LateUpdate() {
    RectTransform* moved = content.get();
    if (moved == nullptr) return;
    ApplyScrollbarInput();
    const float dt = Time::unscaledDeltaTime();
    const Vector2 offset = CalculateOffset(Vector2::zero());
    if (!dragging_ && dt > 0.0f &&
        (!(offset == Vector2::zero()) || !(velocity_ == Vector2::zero()))) {
        Vector2 position = moved->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            float& speed = AxisOf(velocity_, axis);
            const float over = AxisOf(offset, axis);
            if (movementType == MovementType::Elastic && over != 0.0f) {
                const float from = AxisOf(position, axis);
                AxisOf(position, axis) =
                    Mathf::SmoothDamp(from, from + over, speed, elasticity, Mathf::Infinity, dt);
                if (Mathf::Abs(speed) < kRestSpeed) speed = 0.0f;
            } else if (inertia) {
                speed *= std::pow(decelerationRate, dt);
                if (Mathf::Abs(speed) < kRestSpeed) speed = 0.0f;
                AxisOf(position, axis) += speed * dt;
            } else {
                speed = 0.0f;
            }
        }
        if (movementType == MovementType::Clamped) {
            position += CalculateOffset(position - moved->anchoredPosition());
        }
        SetContentAnchoredPosition(position);
    }
    const Vector2 now = moved->anchoredPosition();
    if (dragging_ && inertia && dt > 0.0f && hasPrevious_) {
        const Vector2 measured = (now - previousContentPosition_) / dt;
        velocity_ = Vector2::Lerp(velocity_, measured, dt * 10.0f);
    }
    if (!hasPrevious_ || !(now == previousContentPosition_)) {
        SyncScrollbars();
        onValueChanged.Invoke(normalizedPosition());
    }
    previousContentPosition_ = now;
    hasPrevious_ = true;
}

float ScrollRect::NormalizedAxis(int axis) const {
    const Rect view = ViewBounds();
    const Rect bounds = ContentBounds();
    const float hidden = AxisOf(bounds.size(), axis) - AxisOf(view.size(), axis);
    if (hidden <= 0.001f)
        return AxisOf(view.min(), axis) > AxisOf(bounds.min(), axis) ? 1.0f : 0.0f;
    return (AxisOf(view.min(), axis) - AxisOf(bounds.min(), axis)) / hidden;
}

void ScrollRect::SetNormalizedAxis(float value, int axis) {
    RectTransform* moved = content.get();
    if (moved == nullptr) return;
    const Rect view = ViewBounds();
    const Rect bounds = ContentBounds();
    const float hidden = AxisOf(bounds.size(), axis) - AxisOf(view.size(), axis);
    const float wantedMin = AxisOf(view.min(), axis) - value * hidden;
    Vector2 position = moved->anchoredPosition();
    const float shift = wantedMin - AxisOf(bounds.min(), axis);
    if (Mathf::Abs(shift) <= 0.01f) return;
    AxisOf(position, axis) += shift;
    moved->SetAnchoredPosition(position);
    AxisOf(velocity_, axis) = 0.0f;
}

float ScrollRect::horizontalNormalizedPosition() const { return NormalizedAxis(0); }
float ScrollRect::verticalNormalizedPosition() const { return NormalizedAxis(1); }
Vector2 ScrollRect::normalizedPosition() const { return {NormalizedAxis(0), NormalizedAxis(1)}; }
void ScrollRect::SetHorizontalNormalizedPosition(float position) { SetNormalizedAxis(position, 0); }
void ScrollRect::SetVerticalNormalizedPosition(float position) { SetNormalizedAxis(position, 1); }

void ScrollRect::SetNormalizedPosition(Vector2 position) {
    SetNormalizedAxis(position.x, 0);
    SetNormalizedAxis(position.y, 1);
}

void ScrollRect::ApplyScrollbarInput() {
    // A bar moved since this view last set it was moved by the player.
    if (Scrollbar* bar = horizontalScrollbar.get(); bar != nullptr &&
                                                    bar->value() != lastHorizontalBarValue_ &&
                                                    lastHorizontalBarValue_ >= 0.0f) {
        SetHorizontalNormalizedPosition(bar->value());
    }
    if (Scrollbar* bar = verticalScrollbar.get();
        bar != nullptr && bar->value() != lastVerticalBarValue_ && lastVerticalBarValue_ >= 0.0f) {
        SetVerticalNormalizedPosition(bar->value());
    }
}

void ScrollRect::SyncScrollbars() {
    const Rect view = ViewBounds();
    const Rect bounds = ContentBounds();
    const Vector2 offset = CalculateOffset(Vector2::zero());
    auto sync = [&](Scrollbar* bar, int axis, float& last) {
        if (bar == nullptr) return;
        const float length = AxisOf(bounds.size(), axis);
        bar->SetSize(length > 0.0f ? Mathf::Clamp01((AxisOf(view.size(), axis) -
                                                     Mathf::Abs(AxisOf(offset, axis))) /
                                                    length)
                                   : 1.0f);
        bar->SetValueWithoutNotify(NormalizedAxis(axis));
        last = bar->value();
    };
    sync(horizontalScrollbar.get(), 0, lastHorizontalBarValue_);
    sync(verticalScrollbar.get(), 1, lastVerticalBarValue_);
}

}  // namespace engine
