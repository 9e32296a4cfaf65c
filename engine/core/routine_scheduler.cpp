#include "engine/core/routine_scheduler.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "engine/core/debug.h"
#include "engine/core/object.h"
#include "engine/core/time.h"

namespace {

struct InvokeEntry {
    ObjectRegistry::Handle owner;
    std::function<void()> action;
    std::string name;
    double due = 0.0;
    float repeatRate = -1.0f;
    int setFrame = 0;
    bool cancelled = false;
};

struct SchedulerState {
    std::vector<std::unique_ptr<RoutineState>> routines;
    std::vector<InvokeEntry> invokes;
    std::uint64_t nextId = 0;
};

SchedulerState& State() {
    static SchedulerState state;
    return state;
}

RoutineState* Find(std::uint64_t id) {
    for (auto& routine : State().routines) {
        if (routine->id == id) return routine.get();
    }
    return nullptr;
}

bool SameOwner(ObjectRegistry::Handle a, const Object* owner) {
    return owner != nullptr && a.slot == owner->handle().slot &&
           a.generation == owner->handle().generation;
}

bool OwnerAlive(const RoutineState& routine) {
    return ObjectRegistry::Resolve(routine.owner) != nullptr;
}

void ResumeWaitersOf(std::uint64_t id);

// Marks a routine and everything nested in it as finished; the frames are
// freed once nothing runs them.
void Finish(RoutineState& routine) {
    if (routine.finished) return;
    routine.finished = true;
    routine.predicate = nullptr;
    for (auto& other : State().routines) {
        if (other->nestedIn == routine.id) Finish(*other);
    }
}

void Resume(RoutineState& routine) {
    if (routine.finished || routine.running) return;
    if (!OwnerAlive(routine)) {
        Finish(routine);
        return;
    }
    const std::uint64_t id = routine.id;
    routine.wait = RoutineWait::None;
    routine.running = true;
    routine.handle.resume();
    // The state may have moved in the vector, never been freed while running.
    RoutineState* state = Find(id);
    state->running = false;
    if (state->handle.done()) Finish(*state);
    if (state->finished) ResumeWaitersOf(id);
}

void ResumeWaitersOf(std::uint64_t id) {
    std::vector<std::uint64_t> waiters;
    for (auto& routine : State().routines) {
        if (!routine->finished && routine->wait == RoutineWait::Routine && routine->awaited == id) {
            waiters.push_back(routine->id);
        }
    }
    for (std::uint64_t waiter : waiters) {
        if (RoutineState* routine = Find(waiter)) Resume(*routine);
    }
}

void Collect() {
    auto& routines = State().routines;
    std::vector<std::unique_ptr<RoutineState>> dead;
    auto keep = std::stable_partition(routines.begin(), routines.end(), [](const auto& routine) {
        return !(routine->finished && !routine->running);
    });
    for (auto it = keep; it != routines.end(); ++it) dead.push_back(std::move(*it));
    routines.erase(keep, routines.end());
    // Destroying a frame runs its locals' destructors, which may start or
    // stop routines, so it happens after the table is consistent again.
    for (auto& routine : dead) routine->handle.destroy();
}

bool Due(const RoutineState& routine) {
    const int frame = Time::frameCount();
    switch (routine.wait) {
        case RoutineWait::Seconds:
            return frame > routine.setFrame && Time::timeAsDouble() >= routine.until;
        case RoutineWait::Realtime:
            return frame > routine.setFrame && Time::realtimeSinceStartup() >= routine.until;
        case RoutineWait::NextFrame: return frame > routine.setFrame;
        case RoutineWait::Until: return frame > routine.setFrame && routine.predicate();
        case RoutineWait::While: return frame > routine.setFrame && !routine.predicate();
        case RoutineWait::None:
        case RoutineWait::EndOfFrame:
        case RoutineWait::Routine: break;
    }
    return false;
}

template <class Pick>
void ResumeEach(Pick&& pick) {
    std::vector<std::uint64_t> ids;
    for (auto& routine : State().routines) {
        if (!routine->finished && !routine->running && pick(*routine)) ids.push_back(routine->id);
    }
    for (std::uint64_t id : ids) {
        RoutineState* routine = Find(id);
        if (routine != nullptr && !routine->finished && pick(*routine)) Resume(*routine);
    }
    Collect();
}

void RunDueInvokes() {
    auto& invokes = State().invokes;
    const double now = Time::timeAsDouble();
    const int frame = Time::frameCount();
    // Actions may add or cancel invocations, so walk by index.
    const std::size_t count = invokes.size();
    for (std::size_t i = 0; i < count && i < invokes.size(); ++i) {
        if (invokes[i].cancelled || frame <= invokes[i].setFrame || now < invokes[i].due) continue;
        if (ObjectRegistry::Resolve(invokes[i].owner) == nullptr) {
            invokes[i].cancelled = true;
            continue;
        }
        std::function<void()> action = invokes[i].action;
        if (invokes[i].repeatRate > 0.0f) {
            invokes[i].due += invokes[i].repeatRate;
            invokes[i].setFrame = frame;
        } else {
            invokes[i].cancelled = true;
        }
        action();
    }
    std::erase_if(invokes, [](const InvokeEntry& entry) { return entry.cancelled; });
}

RoutineState& Create(Object* owner, Routine::Handle handle, std::uint64_t nestedIn) {
    auto state = std::make_unique<RoutineState>();
    state->handle = handle;
    state->owner = owner != nullptr ? owner->handle() : ObjectRegistry::Handle{};
    state->id = ++State().nextId;
    state->nestedIn = nestedIn;
    state->setFrame = Time::frameCount();
    handle.promise().state = state.get();
    State().routines.push_back(std::move(state));
    return *State().routines.back();
}

}  // namespace

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& error) {
        Debug::LogException(std::string("frame routine failed: ") + error.what());
    } catch (...) {
        Debug::LogException("frame routine failed");
    }
    if (state != nullptr) state->finished = true;
}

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
    return RoutineScheduler::StartNested(awaiting, std::move(*this));
}

bool Coroutine::await_ready() const noexcept { return RoutineScheduler::IsFinished(id); }

void Coroutine::await_suspend(Routine::Handle awaiting) const {
    RoutineScheduler::SetWait(awaiting, RoutineWait::Routine, 0.0, {}, id);
}

void WaitForSeconds::await_suspend(Routine::Handle awaiting) const {
    RoutineScheduler::SetWait(awaiting, RoutineWait::Seconds, Time::timeAsDouble() + seconds);
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle awaiting) const {
    RoutineScheduler::SetWait(awaiting, RoutineWait::Realtime,
                              Time::realtimeSinceStartup() + seconds);
}

void NextFrame::await_suspend(Routine::Handle awaiting) const {
    RoutineScheduler::SetWait(awaiting, RoutineWait::NextFrame);
}

void WaitForEndOfFrame::await_suspend(Routine::Handle awaiting) const {
    RoutineScheduler::SetWait(awaiting, RoutineWait::EndOfFrame);
}

void WaitUntil::await_suspend(Routine::Handle awaiting) const {
    RoutineScheduler::SetWait(awaiting, RoutineWait::Until, 0.0, predicate);
}

void WaitWhile::await_suspend(Routine::Handle awaiting) const {
    RoutineScheduler::SetWait(awaiting, RoutineWait::While, 0.0, predicate);
}

Coroutine RoutineScheduler::Start(Object* owner, Routine routine) {
    if (!routine.valid()) return {};
    RoutineState& state = Create(owner, routine.Release(), 0);
    const std::uint64_t id = state.id;
    Resume(state);
    Collect();
    return Coroutine{id};
}

bool RoutineScheduler::StartNested(Routine::Handle awaiting, Routine nested) {
    RoutineState* parent = awaiting.promise().state;
    RoutineState& child =
        Create(ObjectRegistry::Resolve(parent->owner), nested.Release(), parent->id);
    const std::uint64_t childId = child.id;
    const std::uint64_t parentId = parent->id;
    parent->wait = RoutineWait::Routine;
    parent->awaited = childId;
    // The outer routine stays marked running, so it is neither resumed by
    // the nested one's end nor freed while this call is on its stack.
    Resume(child);
    RoutineState* outer = Find(parentId);
    if (outer->finished || !IsFinished(childId)) return true;
    outer->wait = RoutineWait::None;
    return false;
}

void RoutineScheduler::SetWait(Routine::Handle awaiting, RoutineWait wait, double until,
                               std::function<bool()> predicate, std::uint64_t awaited) {
    RoutineState* state = awaiting.promise().state;
    state->wait = wait;
    state->until = until;
    state->predicate = std::move(predicate);
    state->awaited = awaited;
    state->setFrame = Time::frameCount();
}

bool RoutineScheduler::IsFinished(std::uint64_t id) {
    RoutineState* routine = Find(id);
    return routine == nullptr || routine->finished;
}

void RoutineScheduler::Stop(Coroutine coroutine) {
    if (RoutineState* routine = Find(coroutine.id)) {
        Finish(*routine);
        ResumeWaitersOf(coroutine.id);
    }
    Collect();
}

void RoutineScheduler::StopAll(const Object* owner) {
    for (auto& routine : State().routines) {
        if (SameOwner(routine->owner, owner)) Finish(*routine);
    }
    Collect();
}

bool RoutineScheduler::IsRunning(Coroutine coroutine) { return !IsFinished(coroutine.id); }

std::size_t RoutineScheduler::runningCount() {
    return static_cast<std::size_t>(std::count_if(State().routines.begin(), State().routines.end(),
                                                  [](const auto& r) { return !r->finished; }));
}

void RoutineScheduler::Invoke(Object* owner, std::function<void()> action, float delay,
                              float repeatRate, std::string name) {
    InvokeEntry entry;
    entry.owner = owner->handle();
    entry.action = std::move(action);
    entry.name = std::move(name);
    entry.due = Time::timeAsDouble() + std::max(0.0f, delay);
    entry.repeatRate = repeatRate;
    entry.setFrame = Time::frameCount();
    State().invokes.push_back(std::move(entry));
}

void RoutineScheduler::CancelInvoke(const Object* owner) {
    for (auto& entry : State().invokes) {
        if (SameOwner(entry.owner, owner)) entry.cancelled = true;
    }
}

void RoutineScheduler::CancelInvoke(const Object* owner, const std::string& name) {
    for (auto& entry : State().invokes) {
        if (SameOwner(entry.owner, owner) && entry.name == name) entry.cancelled = true;
    }
}

bool RoutineScheduler::IsInvoking(const Object* owner, const std::string& name) {
    return std::any_of(State().invokes.begin(), State().invokes.end(), [&](const InvokeEntry& e) {
        return !e.cancelled && SameOwner(e.owner, owner) && e.name == name;
    });
}

bool RoutineScheduler::IsInvoking(const Object* owner) {
    return std::any_of(State().invokes.begin(), State().invokes.end(), [&](const InvokeEntry& e) {
        return !e.cancelled && SameOwner(e.owner, owner);
    });
}

void RoutineScheduler::RunFrameRoutines() {
    ResumeEach([](const RoutineState& routine) { return Due(routine); });
    RunDueInvokes();
}

void RoutineScheduler::RunEndOfFrameRoutines() {
    ResumeEach([](const RoutineState& routine) { return routine.wait == RoutineWait::EndOfFrame; });
}

void RoutineScheduler::Reset() {
    for (auto& routine : State().routines) routine->finished = true;
    for (auto& routine : State().routines) routine->running = false;
    Collect();
    State().invokes.clear();
}
