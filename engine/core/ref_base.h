#pragma once

#include "engine/core/object_registry.h"

namespace engine {

// The untyped part of Ref<T>. While Instantiate copies a hierarchy, every
// handle constructed is recorded so that handles into the original can be
// pointed at the copies afterwards.
class RefBase {
public:
    RefBase() = default;
    explicit RefBase(const Object* object);
    RefBase(const RefBase& other) : handle_(other.handle_) { Record(); }
    RefBase(RefBase&& other) noexcept : handle_(other.handle_) { Record(); }
    RefBase& operator=(const RefBase& other) = default;
    RefBase& operator=(RefBase&& other) noexcept = default;
    ~RefBase() {
        if (recording_) Forget();
    }

    Object* object() const { return ObjectRegistry::Resolve(handle_); }
    void Retarget(const Object* object);

    // Used by Instantiate only.
    static void BeginRecording();
    template <class Fn>
    static void ForEachRecorded(Fn&& fn);
    static void EndRecording();

private:
    void Record() {
        if (recording_) Remember();
    }
    void Remember();
    void Forget();
    static RefBase** recordedBegin();
    static RefBase** recordedEnd();

    ObjectRegistry::Handle handle_;
    static inline thread_local bool recording_ = false;
};

template <class Fn>
void RefBase::ForEachRecorded(Fn&& fn) {
    for (RefBase** it = recordedBegin(); it != recordedEnd(); ++it) fn(**it);
}

}  // namespace engine
