#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace engine {

// An event an element raises (a button's click, a scroll position change).
// Two kinds of handler:
//   - persistent calls: a target object and one of its methods, part of the
//     element's configuration. They are copied with the element, and a copy
//     made by Instantiate calls the copy of its target when the target lies
//     inside the copied hierarchy;
//   - runtime listeners: plain functions added by code; a copy of the element
//     starts without them.
// Invoke runs the persistent calls in order, then the listeners in order.
// A persistent call whose target was destroyed is skipped.
template <class... Args>
class PersistentEvent {
public:
    using Token = std::size_t;

    PersistentEvent() = default;
    PersistentEvent(const PersistentEvent& other) : calls_(other.calls_) {}
    // As a copy: the other's persistent calls and no runtime listeners,
    // neither the other's nor the old ones. Tokens keep counting on, so an
    // old token never removes a later listener.
    PersistentEvent& operator=(const PersistentEvent& other) {
        if (this == &other) return *this;
        calls_ = other.calls_;
        listeners_.clear();
        return *this;
    }

    Token AddListener(std::function<void(Args...)> listener) {
        listeners_.push_back({++lastToken_, std::move(listener)});
        return lastToken_;
    }
    void RemoveListener(Token token) {
        std::erase_if(listeners_, [token](const Listener& entry) { return entry.token == token; });
    }
    // Runtime listeners only: the persistent calls stay.
    void RemoveAllListeners() { listeners_.clear(); }
    std::size_t listenerCount() const { return listeners_.size(); }

    // A method that receives the event's arguments.
    template <class T>
    void AddPersistentCall(T* target, void (T::*method)(Args...)) {
        calls_.push_back({Ref<Object>(target), [method](Object* object, Args... args) {
                              (static_cast<T*>(object)->*method)(args...);
                          }});
    }
    // A method that takes nothing, whatever the event carries.
    template <class T>
    requires(sizeof...(Args) > 0) void AddPersistentCall(T* target, void (T::*method)()) {
        calls_.push_back({Ref<Object>(target), [method](Object* object, Args...) {
                              (static_cast<T*>(object)->*method)();
                          }});
    }
    // A call with an argument fixed in the scene, as a button handing
    // itself to the one who listens.
    template <typename T, typename U>
    requires(sizeof...(Args) == 0) void AddPersistentCall(T* target, void (T::*method)(U*),
                                                          Ref<U> argument) {
        calls_.push_back({Ref<Object>(target), [method, argument](Object* object) {
                              (static_cast<T*>(object)->*method)(argument.get());
                          }});
    }
    int GetPersistentEventCount() const { return static_cast<int>(calls_.size()); }
    // Null when the index is out of range or the target is gone.
    Object* GetPersistentTarget(int index) const {
        if (index < 0 || index >= GetPersistentEventCount()) return nullptr;
        return calls_[static_cast<std::size_t>(index)].target.get();
    }
    void RemovePersistentCall(int index) {
        if (index < 0 || index >= GetPersistentEventCount()) return;
        calls_.erase(calls_.begin() + index);
    }

    void Invoke(Args... args) const {
        // Snapshots: a handler may add or remove handlers.
        const std::vector<Call> calls = calls_;
        for (const Call& call : calls) {
            if (Object* target = call.target.get()) call.invoke(target, args...);
        }
        const std::vector<Listener> listeners = listeners_;
        for (const Listener& entry : listeners) entry.call(args...);
    }

private:
    struct Call {
        Ref<Object> target;
        std::function<void(Object*, Args...)> invoke;
    };
    struct Listener {
        Token token;
        std::function<void(Args...)> call;
    };

    std::vector<Call> calls_;
    std::vector<Listener> listeners_;
    Token lastToken_ = 0;
};

}  // namespace engine
