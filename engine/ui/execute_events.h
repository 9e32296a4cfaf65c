#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace engine {

// Sends an interface event to the components of an object that handle it.
// Only live components receive events (a disabled script or an inactive
// object does not).
class ExecuteEvents {
public:
    // Calls `call(handler)` on every live handler of `target`; true if any.
    template <class Handler, class Call>
    static bool Execute(GameObject* target, Call&& call);

    // Executes on the first object, from `target` up through its parents,
    // that has a handler; returns that object (null if none).
    template <class Handler, class Call>
    static GameObject* ExecuteHierarchy(GameObject* target, Call&& call);

    // The object that would receive the event, without sending it.
    template <class Handler>
    static GameObject* GetEventHandler(GameObject* target);

    template <class Handler>
    static bool CanHandle(const GameObject* target);
};

template <class Handler>
bool ExecuteEvents::CanHandle(const GameObject* target) {
    if (target == nullptr || !target->activeInHierarchy()) return false;
    for (const auto& component : target->components()) {
        if (component->destroyPending() || !component->isLive()) continue;
        if (ComponentCast<Handler>::From(component.get()) != nullptr) return true;
    }
    return false;
}

template <class Handler, class Call>
bool ExecuteEvents::Execute(GameObject* target, Call&& call) {
    if (!CanHandle<Handler>(target)) return false;
    // Collected first: a handler may add or remove components.
    std::vector<Ref<Component>> handlers;
    for (const auto& component : target->components()) {
        if (component->isLive() && ComponentCast<Handler>::From(component.get()) != nullptr) {
            handlers.emplace_back(component.get());
        }
    }
    for (const Ref<Component>& ref : handlers) {
        Component* component = ref.get();
        if (component == nullptr || !component->isLive()) continue;
        call(*ComponentCast<Handler>::From(component));
    }
    return true;
}

template <class Handler>
GameObject* ExecuteEvents::GetEventHandler(GameObject* target) {
    for (Transform* node = target != nullptr ? target->transform() : nullptr; node != nullptr;
         node = node->parent()) {
        if (CanHandle<Handler>(node->gameObject())) return node->gameObject();
    }
    return nullptr;
}

template <class Handler, class Call>
GameObject* ExecuteEvents::ExecuteHierarchy(GameObject* target, Call&& call) {
    GameObject* handler = GetEventHandler<Handler>(target);
    if (handler != nullptr) Execute<Handler>(handler, call);
    return handler;
}

}  // namespace engine
