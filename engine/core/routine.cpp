#include "engine/core/routine.h"

#include <utility>

#include "engine/core/internal/routine_state.h"
#include "engine/core/time.h"

namespace engine {

void Routine::promise_type::unhandled_exception() { routine_internal::Fail(state); }

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

bool Routine::await_suspend(Handle awaiting) {
    return routine_internal::StartNested(awaiting, std::move(*this));
}

bool Coroutine::await_suspend(Routine::Handle awaiting) const {
    return routine_internal::WaitForRoutine(awaiting, id);
}

void WaitForSeconds::await_suspend(Routine::Handle awaiting) const {
    routine_internal::SetWait(awaiting, RoutineWait::Seconds, Time::timeAsDouble() + seconds);
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle awaiting) const {
    routine_internal::SetWait(awaiting, RoutineWait::Realtime,
                              Time::realtimeSinceStartup() + seconds);
}

void NextFrame::await_suspend(Routine::Handle awaiting) const {
    routine_internal::SetWait(awaiting, RoutineWait::NextFrame);
}

void WaitForEndOfFrame::await_suspend(Routine::Handle awaiting) const {
    routine_internal::SetWait(awaiting, RoutineWait::EndOfFrame);
}

bool WaitUntil::await_suspend(Routine::Handle awaiting) const {
    if (routine_internal::IsStopped(awaiting)) return true;
    if (predicate()) return false;
    routine_internal::SetWait(awaiting, RoutineWait::Until, 0.0, predicate);
    return true;
}

bool WaitWhile::await_suspend(Routine::Handle awaiting) const {
    if (routine_internal::IsStopped(awaiting)) return true;
    if (!predicate()) return false;
    routine_internal::SetWait(awaiting, RoutineWait::While, 0.0, predicate);
    return true;
}

}  // namespace engine
