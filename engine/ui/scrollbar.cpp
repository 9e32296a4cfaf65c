#include "engine/ui/scrollbar.h"

#include <cmath>

namespace engine {

namespace {

float& AxisOf(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float AxisOf(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

}  // namespace

bool Scrollbar::horizontal() const {
    return direction == Direction::LeftToRight || direction == Direction::RightToLeft;
}

bool Scrollbar::reversed() const {
    return direction == Direction::RightToLeft || direction == Direction::TopToBottom;
}

float Scrollbar::StepValue(float value) const {
    value = Mathf::Clamp01(value);
    if (numberOfSteps > 1) {
        const float steps = static_cast<float>(numberOfSteps - 1);
        value = Mathf::Round(value * steps) / steps;
    }
    return value;
}

void Scrollbar::SetValueWithoutNotify(float value) {
    value_ = StepValue(value);
    UpdateHandle();
}

void Scrollbar::SetValue(float value) {
    const float stepped = StepValue(value);
    if (stepped == value_) return;
    SetValueWithoutNotify(stepped);
    onValueChanged.Invoke(value_);
}

void Scrollbar::SetSize(float size) {
    const float clamped = Mathf::Clamp01(size);
    if (clamped == size_) return;
    size_ = clamped;
    UpdateHandle();
}

void Scrollbar::OnEnable() {
    Selectable::OnEnable();
    UpdateHandle();
}

void Scrollbar::UpdateHandle() {
    RectTransform* handle = handleRect.get();
    if (handle == nullptr) return;
    const int axis = horizontal() ? 0 : 1;
    const float movement = value_ * (1.0f - size_);
    Vector2 anchorMin = handle->anchorMin();
    Vector2 anchorMax = handle->anchorMax();
    AxisOf(anchorMin, axis) = reversed() ? 1.0f - movement - size_ : movement;
    AxisOf(anchorMax, axis) = AxisOf(anchorMin, axis) + size_;
    handle->SetAnchors(anchorMin, anchorMax);
}

void Scrollbar::DragTo(Vector2 screenPoint) {
    RectTransform* handle = handleRect.get();
    const auto* area =
        handle != nullptr ? ComponentCast<RectTransform>::From(handle->parent()) : nullptr;
    if (area == nullptr) return;
    Vector2 local;
    if (!area->ScreenPointToLocalPoint(screenPoint, local)) return;
    const int axis = horizontal() ? 0 : 1;
    const Rect areaRect = area->rect();
    const float handleLength = AxisOf(areaRect.size(), axis) * size_;
    const float handleStart =
        AxisOf(local - grabOffset_ - areaRect.min(), axis) - handleLength * 0.5f;
    const float remaining = AxisOf(areaRect.size(), axis) * (1.0f - size_);
    if (remaining <= 0.0f) return;
    const float fraction = handleStart / remaining;
    SetValue(reversed() ? 1.0f - fraction : fraction);
}

void Scrollbar::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    if (!IsInteractable()) return;
    // Pressing the track outside the handle brings the handle there.
    RectTransform* handle = handleRect.get();
    if (handle != nullptr && !handle->ContainsScreenPoint(eventData.position)) {
        grabOffset_ = Vector2::zero();
        DragTo(eventData.position);
    }
}

void Scrollbar::OnInitializePotentialDrag(PointerEventData& eventData) {
    eventData.useDragThreshold = false;
}

void Scrollbar::OnBeginDrag(PointerEventData& eventData) {
    grabOffset_ = Vector2::zero();
    RectTransform* handle = handleRect.get();
    if (!IsInteractable() || handle == nullptr) return;
    Vector2 local;
    if (handle->ContainsScreenPoint(eventData.pressPosition) &&
        handle->ScreenPointToLocalPoint(eventData.pressPosition, local)) {
        grabOffset_ = local - handle->rect().center();
    }
}

void Scrollbar::OnDrag(PointerEventData& eventData) {
    if (IsInteractable()) DragTo(eventData.position);
}

}  // namespace engine
