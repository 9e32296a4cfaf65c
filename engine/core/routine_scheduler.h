#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "engine/core/routine.h"

namespace engine {

class Object;

// Runs every frame routine and delayed invocation of the program, in the
// order they were started. A routine without an owner runs until it ends;
// one with an owner also ends when the owner is gone.
class RoutineScheduler {
public:
    static Coroutine Start(Object* owner, Routine routine);
    static void Stop(Coroutine coroutine);
    static void StopAll(const Object* owner);
    static bool IsRunning(Coroutine coroutine);
    static std::size_t runningCount();

    static void Invoke(Object* owner, std::function<void()> action, float delay, float repeatRate,
                       std::string name);
    static void CancelInvoke(const Object* owner);
    static void CancelInvoke(const Object* owner, const std::string& name);
    static bool IsInvoking(const Object* owner, const std::string& name);
    static bool IsInvoking(const Object* owner);

    // Frame loop: routines waiting on time, frames or predicates, then due
    // invocations; and later the routines waiting for the end of the frame.
    static void RunFrameRoutines();
    static void RunEndOfFrameRoutines();
    static void Reset();
};

}  // namespace engine
