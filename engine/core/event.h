#pragma once

#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/object.h"

namespace engine {

// A list of handlers raised in order. Adding appends; removing takes out the
// last handler equal to the one given (same object and method, or same token
// for plain functions); raising runs a snapshot of the list, so handlers that
// subscribe or unsubscribe change the next raise, not this one. Handlers
// whose object has been destroyed are skipped.
template <class... Args>
class Event {
public:
    using Token = std::size_t;

    template <class T>
    void Add(T* target, void (T::*method)(Args...)) {
        handlers_.push_back(MakeMember(target, method));
    }
    template <class T>
    void Remove(T* target, void (T::*method)(Args...)) {
        RemoveLast(MakeMember(target, method));
    }
    // A plain function; keep the token to remove it again.
    Token Add(std::function<void(Args...)> function) {
        Handler handler;
        handler.token = ++lastToken_;
        handler.call = std::make_shared<std::function<void(Args...)>>(std::move(function));
        handlers_.push_back(std::move(handler));
        return lastToken_;
    }
    void Remove(Token token) {
        Handler key;
        key.token = token;
        RemoveLast(key);
    }
    void Clear() { handlers_.clear(); }

    bool empty() const { return handlers_.empty(); }
    std::size_t count() const { return handlers_.size(); }

    template <class... CallArgs>
    void Invoke(CallArgs&&... args) const {
        const std::vector<Handler> snapshot = handlers_;
        for (const Handler& handler : snapshot) {
            if (handler.guarded && ObjectRegistry::Resolve(handler.guard) == nullptr) continue;
            (*handler.call)(args...);
        }
    }
    template <class... CallArgs>
    void operator()(CallArgs&&... args) const {
        Invoke(std::forward<CallArgs>(args)...);
    }

private:
    struct Handler {
        const void* target = nullptr;
        const std::type_info* methodType = nullptr;
        unsigned char method[sizeof(void(Object::*)()) * 2] = {};
        Token token = 0;
        bool guarded = false;
        ObjectRegistry::Handle guard;
        std::shared_ptr<std::function<void(Args...)>> call;

        bool SameAs(const Handler& other) const {
            if (token != 0 || other.token != 0) return token == other.token;
            return target == other.target && methodType == other.methodType &&
                   std::memcmp(method, other.method, sizeof(method)) == 0;
        }
    };

    template <class T>
    static Handler MakeMember(T* target, void (T::*method)(Args...)) {
        static_assert(sizeof(method) <= sizeof(Handler::method));
        Handler handler;
        handler.target = target;
        handler.methodType = &typeid(method);
        std::memcpy(handler.method, &method, sizeof(method));
        if constexpr (std::is_base_of_v<Object, T>) {
            handler.guarded = true;
            handler.guard = static_cast<const Object*>(target)->handle();
        }
        handler.call = std::make_shared<std::function<void(Args...)>>(
            [target, method](Args... args) { (target->*method)(args...); });
        return handler;
    }

    void RemoveLast(const Handler& key) {
        for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it) {
            if (it->SameAs(key)) {
                handlers_.erase(std::next(it).base());
                return;
            }
        }
    }

    std::vector<Handler> handlers_;
    Token lastToken_ = 0;
};

}  // namespace engine
