#pragma once

// Inside the routine scheduler: what a started routine is waiting for, and
// the calls its awaitables make. Only engine/core's routine sources include
// this; everyone else goes through RoutineScheduler and MonoBehaviour.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/object_registry.h"
#include "engine/core/routine.h"

namespace engine {

enum class RoutineWait { None, Seconds, Realtime, NextFrame, EndOfFrame, Until, While, Routine };

struct RoutineState {
    Routine::Handle handle;
    ObjectRegistry::Handle owner;
    std::uint64_t id = 0;
    // The routine this one runs nested at the moment; stopping this one
    // stops it too.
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

// What the awaitables do to the routine that awaits them (routine.cpp calls
// these; the scheduler defines them).
namespace routine_internal {

void SetWait(Routine::Handle awaiting, RoutineWait wait, double until = 0.0,
             std::function<bool()> predicate = {}, std::uint64_t awaited = 0);
// Runs `nested` as part of `awaiting`; false when `awaiting` goes on at once.
bool StartNested(Routine::Handle awaiting, Routine nested);
// Whether the awaiting routine was stopped while it ran: it then stays
// suspended until its frame is freed.
bool IsStopped(Routine::Handle awaiting);
// Suspends `awaiting` until routine `awaited` ends; false when it already has.
bool WaitForRoutine(Routine::Handle awaiting, std::uint64_t awaited);
// A routine's body threw: logged with its owner, and the routine ends.
void Fail(RoutineState* state);

}  // namespace routine_internal

}  // namespace engine
