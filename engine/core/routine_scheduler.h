#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object_registry.h"
#include "engine/core/routine.h"

namespace engine {

class Object;

enum class RoutineWait { None, Seconds, Realtime, NextFrame, EndOfFrame, Until, While, Routine };

struct RoutineState {
    Routine::Handle handle;
    ObjectRegistry::Handle owner;
    std::uint64_t id = 0;
    // The routine that runs this one nested, whose stop stops this one.
    std::uint64_t nestedIn = 0;
    // The routine this one runs nested at the moment.
    std::uint64_t nested = 0;
    RoutineWait wait = RoutineWait::None;
    double until = 0.0;
    int setFrame = 0;
    std::function<bool()> predicate;
    std::uint64_t awaited = 0;
    // Routines waiting for this one to end.
    std::vector<std::uint64_t> waiters;
    // The scheduler pass that last resumed it, so that one pass resumes a
    // routine at most once.
    std::uint64_t lastPass = 0;
    bool running = false;
    bool finished = false;
};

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

    // Awaitables only.
    static void SetWait(Routine::Handle awaiting, RoutineWait wait, double until = 0.0,
                        std::function<bool()> predicate = {}, std::uint64_t awaited = 0);
    static bool StartNested(Routine::Handle awaiting, Routine nested);
    static bool IsFinished(std::uint64_t id);
    // Whether the awaiting routine was stopped while it ran: it then stays
    // suspended until its frame is freed.
    static bool IsStopped(Routine::Handle awaiting);
    // Suspends `awaiting` until routine `awaited` ends; false when it already has.
    static bool WaitForRoutine(Routine::Handle awaiting, std::uint64_t awaited);
};

}  // namespace engine
