#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/core/player_loop.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/execute_events.h"

namespace engine {

namespace {

std::vector<Ref<EventSystem>>& Systems() {
    static std::vector<Ref<EventSystem>> systems;
    return systems;
}

GameObject* CommonRoot(GameObject* a, GameObject* b) {
    if (a == nullptr || b == nullptr) return nullptr;
    for (Transform* node = a->transform(); node != nullptr; node = node->parent()) {
        if (b->transform()->IsChildOf(node)) return node->gameObject();
    }
    return nullptr;
}

}  // namespace

EventSystem* EventSystem::current() {
    for (const Ref<EventSystem>& ref : Systems()) {
        EventSystem* system = ref.get();
        if (system != nullptr && system->isActiveAndEnabled()) return system;
    }
    return nullptr;
}

void EventSystem::InstallFrameHook() {
    // Input's own hook goes in first, so the interface reads this frame's
    // sample rather than the last one.
    Input::Install();
    PlayerLoop::SetHook(PlayerLoop::Phase::Input, "ui-events", [] {
        EventSystem* system = current();
        if (system != nullptr && system->usesInput) system->ProcessInputFrame();
    });
    Runtime::SetResetHook("ui-events", [] { Systems().clear(); });
}

void EventSystem::OnEngineEnable() {
    Systems().emplace_back(this);
    InstallFrameHook();
}

void EventSystem::OnEngineDisable() {
    CancelPointer();
    UpdateHover(nullptr);
    std::erase_if(Systems(),
                  [this](const Ref<EventSystem>& ref) { return !ref || ref.get() == this; });
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPosition) const {
    return HitsAt(screenPosition);
}

const std::vector<RaycastResult>& EventSystem::HitsAt(Vector2 screenPosition) const {
    const std::uint64_t stamp = Canvas::UpdatedHitStamp();
    const bool samePoint = known_.point.x == screenPosition.x && known_.point.y == screenPosition.y;
    if (!known_.valid || !samePoint || known_.stamp != stamp) {
        known_.hits = Canvas::RaycastLaidOut(screenPosition);
        known_.point = screenPosition;
        known_.stamp = stamp;
        known_.valid = true;
    }
    return known_.hits;
}

bool EventSystem::IsPointerOverGameObject(Vector2 screenPosition) const {
    return !HitsAt(screenPosition).empty();
}

bool EventSystem::IsPointerOverGameObject() const {
    if (hasPosition_) return IsPointerOverGameObject(pointer_.position);
    const Vector3 mouse = Input::mousePosition();
    return IsPointerOverGameObject(Vector2{mouse.x, mouse.y});
}

void EventSystem::ProcessInputFrame() {
    for (int i = 0; i < Input::touchCount(); ++i) {
        if (Input::GetTouch(i).phase == TouchPhase::Canceled) {
            CancelPointer();
            return;
        }
    }
    const Vector3 mouse = Input::mousePosition();
    ProcessPointer(Input::GetMouseButton(0), Vector2{mouse.x, mouse.y});
}

void EventSystem::ProcessPointer(bool pressed, Vector2 position) {
    pointer_.delta = hasPosition_ ? position - pointer_.position : Vector2::zero();
    pointer_.position = position;
    hasPosition_ = true;
    // A finger that pressed on no part of the interface drags the world (the
    // cup, a tool): nothing of the interface can take its press, click or
    // drag before it lifts, so the interface is looked at again only then.
    if (pressed && pressed_ && !pointer_.rawPointerPress && !pointer_.pointerDrag) return;
    // A press or a release always looks again.
    if (pressed != pressed_) known_.valid = false;
    const std::vector<RaycastResult>& hits = HitsAt(position);
    pointer_.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    GameObject* over = pointer_.pointerCurrentRaycast.gameObject.get();

    if (pressed && !pressed_) {
        UpdateHover(over);
        pressed_ = true;
        ProcessPress();
    } else if (!pressed && pressed_) {
        pressed_ = false;
        ProcessRelease(true);
    }
    UpdateHover(pointer_.pointerCurrentRaycast.gameObject.get());
    if (pressed_) ProcessDrag();
}

void EventSystem::CancelPointer() {
    if (!pressed_) return;
    pressed_ = false;
    ProcessRelease(false);
}

void EventSystem::ProcessPress() {
    PointerEventData& data = pointer_;
    data.eligibleForClick = true;
    data.delta = Vector2::zero();
    data.dragging = false;
    data.useDragThreshold = true;
    data.used = false;
    data.pressPosition = data.position;
    data.pointerPressRaycast = data.pointerCurrentRaycast;
    GameObject* over = data.pointerCurrentRaycast.gameObject.get();

    GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        over, [&data](IPointerDownHandler& handler) { handler.OnPointerDown(data); });
    if (pressed == nullptr) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    data.clickCount = 1;
    data.pointerPress = pressed;
    data.rawPointerPress = over;
    data.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(over);
    ExecuteEvents::Execute<IInitializePotentialDragHandler>(
        data.pointerDrag.get(), [&data](IInitializePotentialDragHandler& handler) {
            handler.OnInitializePotentialDrag(data);
        });
}

void EventSystem::ProcessRelease(bool allowClick) {
    PointerEventData& data = pointer_;
    GameObject* pressed = data.pointerPress.get();
    ExecuteEvents::Execute<IPointerUpHandler>(
        pressed, [&data](IPointerUpHandler& handler) { handler.OnPointerUp(data); });
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(
        data.pointerCurrentRaycast.gameObject.get());
    if (allowClick && pressed != nullptr && pressed == clickHandler && data.eligibleForClick) {
        ExecuteEvents::Execute<IPointerClickHandler>(
            pressed, [&data](IPointerClickHandler& handler) { handler.OnPointerClick(data); });
    }
    if (data.dragging) {
        ExecuteEvents::Execute<IEndDragHandler>(
            data.pointerDrag.get(), [&data](IEndDragHandler& handler) { handler.OnEndDrag(data); });
    }
    data.eligibleForClick = false;
    data.dragging = false;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
    data.pointerDrag = nullptr;
}

void EventSystem::ProcessDrag() {
    PointerEventData& data = pointer_;
    GameObject* dragged = data.pointerDrag.get();
    if (dragged == nullptr || data.delta == Vector2::zero()) return;
    if (!data.dragging) {
        const float threshold = static_cast<float>(pixelDragThreshold);
        const bool farEnough =
            (data.position - data.pressPosition).sqrMagnitude() >= threshold * threshold;
        if (data.useDragThreshold && !farEnough) return;
        ExecuteEvents::Execute<IBeginDragHandler>(
            dragged, [&data](IBeginDragHandler& handler) { handler.OnBeginDrag(data); });
        data.dragging = true;
    }
    // Whatever was pressed loses the press (and its click) to the drag.
    if (data.pointerPress.get() != dragged) {
        ExecuteEvents::Execute<IPointerUpHandler>(
            data.pointerPress.get(),
            [&data](IPointerUpHandler& handler) { handler.OnPointerUp(data); });
        data.eligibleForClick = false;
        data.pointerPress = nullptr;
        data.rawPointerPress = nullptr;
    }
    ExecuteEvents::Execute<IDragHandler>(data.pointerDrag.get(),
                                         [&data](IDragHandler& handler) { handler.OnDrag(data); });
}

void EventSystem::UpdateHover(GameObject* target) {
    PointerEventData& data = pointer_;
    GameObject* previous = data.pointerEnter.get();
    if (target != nullptr && previous == target) return;
    auto exit = [&data](GameObject* object) {
        ExecuteEvents::Execute<IPointerExitHandler>(
            object, [&data](IPointerExitHandler& handler) { handler.OnPointerExit(data); });
    };
    if (target == nullptr || previous == nullptr) {
        const std::vector<Ref<GameObject>> hovered = data.hovered;
        for (const Ref<GameObject>& object : hovered) exit(object.get());
        data.hovered.clear();
        if (target == nullptr) {
            data.pointerEnter = nullptr;
            return;
        }
    }
    GameObject* root = CommonRoot(previous, target);
    for (Transform* node = previous != nullptr ? previous->transform() : nullptr; node != nullptr;
         node = node->parent()) {
        if (root != nullptr && node == root->transform()) break;
        exit(node->gameObject());
        std::erase_if(data.hovered, [node](const Ref<GameObject>& ref) {
            return ref.get() == node->gameObject();
        });
    }
    data.pointerEnter = target;
    for (Transform* node = target->transform(); node != nullptr; node = node->parent()) {
        if (root != nullptr && node == root->transform()) break;
        ExecuteEvents::Execute<IPointerEnterHandler>(
            node->gameObject(),
            [&data](IPointerEnterHandler& handler) { handler.OnPointerEnter(data); });
        data.hovered.emplace_back(node->gameObject());
    }
}

}  // namespace engine
