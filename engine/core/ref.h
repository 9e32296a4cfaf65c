#pragma once

#include <cstddef>
#include <type_traits>

#include "engine/core/ref_base.h"
#include "engine/engine_check.h"

namespace engine {

// A reference between objects that reads null once its target is destroyed
// (the "missing reference"), so it is always safe to test.
template <class T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : RefBase(Upcast(object)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : RefBase(Upcast(static_cast<T*>(other.get()))) {}

    T* get() const { return Downcast(object()); }
    T* operator->() const {
        T* target = get();
        ENGINE_CHECK(target != nullptr, "dereferenced a destroyed or empty Ref");
        return target;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }

    Ref& operator=(T* object) {
        Retarget(Upcast(object));
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        Retarget(nullptr);
        return *this;
    }
    void reset() { Retarget(nullptr); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    // Object is complete wherever a Ref is dereferenced; the casts live in
    // templates so that Ref<T> can be declared with T incomplete.
    template <class U = T>
    static const Object* Upcast(U* object) {
        return object;
    }
    template <class O>
    static T* Downcast(O* object) {
        return static_cast<T*>(object);
    }
};

}  // namespace engine
