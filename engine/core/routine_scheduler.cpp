#include "engine/core/routine_scheduler.h"

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/debug.h"
#include "engine/core/internal/routine_state.h"
#include "engine/core/object.h"
#include "engine/core/time.h"

namespace engine {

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
    // In start order; an entry whose frame was freed has a null handle until
    // the next compaction.
    std::vector<std::unique_ptr<RoutineState>> routines;
    std::unordered_map<std::uint64_t, RoutineState*> byId;
    std::unordered_map<std::uint32_t, std::vector<std::uint64_t>> byOwnerSlot;
    // Finished routines whose frames wait to be freed.
    std::vector<std::uint64_t> toFree;
    std::size_t freedCount = 0;
    std::vector<InvokeEntry> invokes;
    // Positions in `invokes` by owner slot, so that cancelling the
    // invocations of one owner does not pass over everyone's.
    std::unordered_map<std::uint32_t, std::vector<std::size_t>> invokesBySlot;
    std::uint64_t nextId = 0;
    std::uint64_t pass = 0;
    // Routines on the stack plus scheduler passes under way: frames are only
    // freed when nothing can still be running in them.
    int depth = 0;
};

SchedulerState& State() {
    static SchedulerState state;
    return state;
}

RoutineState* Find(std::uint64_t id) {
    auto& byId = State().byId;
    auto it = byId.find(id);
    return it != byId.end() ? it->second : nullptr;
}

bool IsFinished(std::uint64_t id) {
    RoutineState* routine = Find(id);
    return routine == nullptr || routine->finished;
}

bool SameOwner(ObjectRegistry::Handle a, const Object* owner) {
    return owner != nullptr && a.slot == owner->handle().slot &&
           a.generation == owner->handle().generation;
}

// Generation 0 marks something started without an owner.
bool OwnerAlive(ObjectRegistry::Handle owner) {
    return owner.generation == 0 || ObjectRegistry::Resolve(owner) != nullptr;
}

ObjectRegistry::Handle HandleOf(const Object* owner) {
    return owner != nullptr ? owner->handle() : ObjectRegistry::Handle{};
}

// Marks a routine and the one nested in it as finished; their frames are
// freed once nothing runs them.
void Finish(RoutineState& routine) {
    if (routine.finished) return;
    routine.finished = true;
    State().toFree.push_back(routine.id);
    if (RoutineState* nested = Find(routine.nested)) Finish(*nested);
}

void ForgetOwner(const RoutineState& routine) {
    if (routine.owner.generation == 0) return;
    auto& byOwner = State().byOwnerSlot;
    auto it = byOwner.find(routine.owner.slot);
    if (it == byOwner.end()) return;
    std::erase(it->second, routine.id);
    if (it->second.empty()) byOwner.erase(it);
}

void Compact() {
    auto& s = State();
    if (s.depth > 0 || s.freedCount == 0) return;
    std::erase_if(s.routines, [](const auto& routine) { return !routine->handle; });
    s.freedCount = 0;
}

void FreeFinished() {
    auto& s = State();
    if (s.depth > 0) return;
    while (!s.toFree.empty()) {
        std::vector<std::uint64_t> batch;
        batch.swap(s.toFree);
        for (std::uint64_t id : batch) {
            auto it = s.byId.find(id);
            if (it == s.byId.end()) continue;
            RoutineState* routine = it->second;
            s.byId.erase(it);
            ForgetOwner(*routine);
            Routine::Handle frame = std::exchange(routine->handle, {});
            ++s.freedCount;
            // Destroying a frame runs its locals' destructors, which may
            // start or stop routines.
            ++s.depth;
            frame.destroy();
            --s.depth;
        }
    }
    // Compacting costs a pass over all routines; doing it once half of them
    // are dead keeps stopping many routines linear.
    if (s.freedCount * 2 > s.routines.size()) Compact();
}

// Waiters of a routine stopped from outside go on in the next routine pass
// rather than inside the call that stopped it.
void DeferWaitersOf(RoutineState& routine) {
    const int frame = Time::frameCount();
    for (std::uint64_t id : routine.waiters) {
        RoutineState* waiter = Find(id);
        if (waiter == nullptr || waiter->finished || waiter->wait != RoutineWait::Routine ||
            waiter->awaited != routine.id) {
            continue;
        }
        waiter->wait = RoutineWait::NextFrame;
        waiter->setFrame = frame - 1;
    }
    routine.waiters.clear();
}

void Resume(RoutineState& routine);

void ResumeWaitersOf(RoutineState& routine) {
    const std::uint64_t id = routine.id;
    const std::vector<std::uint64_t> waiters = std::exchange(routine.waiters, {});
    for (std::uint64_t waiterId : waiters) {
        RoutineState* waiter = Find(waiterId);
        if (waiter != nullptr && waiter->wait == RoutineWait::Routine && waiter->awaited == id) {
            Resume(*waiter);
        }
    }
}

void Resume(RoutineState& routine) {
    if (routine.finished || routine.running || !routine.handle) return;
    if (!OwnerAlive(routine.owner)) {
        Finish(routine);
        return;
    }
    auto& s = State();
    routine.wait = RoutineWait::None;
    routine.nested = 0;
    routine.running = true;
    routine.lastPass = s.pass;
    ++s.depth;
    routine.handle.resume();
    --s.depth;
    // The state is still there: frames are never freed while they run.
    routine.running = false;
    if (routine.handle.done()) Finish(routine);
    if (routine.finished) ResumeWaitersOf(routine);
}

bool Due(const RoutineState& routine) {
    const int frame = Time::frameCount();
    if (frame <= routine.setFrame) return false;
    switch (routine.wait) {
        case RoutineWait::Seconds:
            return Time::timeAsDouble() >= routine.until;
        case RoutineWait::Realtime:
            return Time::realtimeSinceStartup() >= routine.until;
        case RoutineWait::NextFrame:
            return true;
        case RoutineWait::Until:
            return routine.predicate();
        case RoutineWait::While:
            return !routine.predicate();
        case RoutineWait::None:
        case RoutineWait::EndOfFrame:
        case RoutineWait::Routine:
            break;
    }
    return false;
}

// One pass over the routines that existed when it began, each resumed at
// most once and in start order.
template <class Pick>
void ResumeEach(Pick&& pick) {
    auto& s = State();
    ++s.pass;
    ++s.depth;
    const std::size_t count = s.routines.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineState& routine = *s.routines[i];
        if (!routine.handle || routine.finished || routine.running || routine.lastPass == s.pass) {
            continue;
        }
        if (pick(routine)) Resume(routine);
    }
    --s.depth;
    FreeFinished();
    Compact();
}

void IndexInvoke(std::size_t index) {
    auto& s = State();
    const InvokeEntry& entry = s.invokes[index];
    if (entry.owner.generation != 0) s.invokesBySlot[entry.owner.slot].push_back(index);
}

void ReindexInvokes() {
    State().invokesBySlot.clear();
    for (std::size_t i = 0; i < State().invokes.size(); ++i) IndexInvoke(i);
}

// Calls `visit` on each pending invocation of `owner` until it returns true.
template <class Visit>
bool AnyInvokeOf(const Object* owner, Visit&& visit) {
    if (owner == nullptr) return false;
    auto& s = State();
    auto it = s.invokesBySlot.find(owner->handle().slot);
    if (it == s.invokesBySlot.end()) return false;
    for (std::size_t index : it->second) {
        InvokeEntry& entry = s.invokes[index];
        if (!entry.cancelled && SameOwner(entry.owner, owner) && visit(entry)) return true;
    }
    return false;
}

void RunAction(const std::function<void()>& action, ObjectRegistry::Handle owner) {
    Debug::Guarded("an invocation failed", ObjectRegistry::Resolve(owner), action);
}

void RunDueInvokes() {
    auto& invokes = State().invokes;
    const double now = Time::timeAsDouble();
    const int frame = Time::frameCount();
    // Actions may add or cancel invocations, so walk by index.
    const std::size_t count = invokes.size();
    for (std::size_t i = 0; i < count && i < invokes.size(); ++i) {
        if (invokes[i].cancelled || frame <= invokes[i].setFrame || now < invokes[i].due) continue;
        if (!OwnerAlive(invokes[i].owner)) {
            invokes[i].cancelled = true;
            continue;
        }
        const ObjectRegistry::Handle owner = invokes[i].owner;
        std::function<void()> action = invokes[i].action;
        if (invokes[i].repeatRate > 0.0f) {
            invokes[i].due += invokes[i].repeatRate;
            invokes[i].setFrame = frame;
        } else {
            invokes[i].cancelled = true;
        }
        RunAction(action, owner);
    }
    if (std::erase_if(invokes, [](const InvokeEntry& entry) { return entry.cancelled; }) > 0) {
        ReindexInvokes();
    }
}

RoutineState& Create(ObjectRegistry::Handle owner, Routine::Handle handle) {
    auto& s = State();
    auto state = std::make_unique<RoutineState>();
    state->handle = handle;
    state->owner = owner;
    state->id = ++s.nextId;
    state->setFrame = Time::frameCount();
    handle.promise().state = state.get();
    s.byId.emplace(state->id, state.get());
    if (owner.generation != 0) s.byOwnerSlot[owner.slot].push_back(state->id);
    s.routines.push_back(std::move(state));
    return *s.routines.back();
}

}  // namespace

Coroutine RoutineScheduler::Start(Object* owner, Routine routine) {
    if (!routine.valid()) return {};
    RoutineState& state = Create(HandleOf(owner), routine.Release());
    const std::uint64_t id = state.id;
    Resume(state);
    FreeFinished();
    return Coroutine{id};
}

bool routine_internal::StartNested(Routine::Handle awaiting, Routine nested) {
    RoutineState* parent = awaiting.promise().state;
    // A stopped routine starts nothing more; `nested` frees the frame.
    if (parent->finished || !nested.valid()) return parent->finished;
    RoutineState& child = Create(parent->owner, nested.Release());
    const std::uint64_t childId = child.id;
    parent->wait = RoutineWait::Routine;
    parent->awaited = childId;
    parent->nested = childId;
    child.waiters.push_back(parent->id);
    // The outer routine is still marked running, so the nested one's end
    // does not resume it from here; it goes on by returning false instead.
    Resume(child);
    if (parent->finished || !IsFinished(childId)) return true;
    parent->wait = RoutineWait::None;
    parent->nested = 0;
    return false;
}

void routine_internal::Fail(RoutineState* state) {
    const Object* owner = state != nullptr ? ObjectRegistry::Resolve(state->owner) : nullptr;
    Debug::LogCurrentException("a frame routine failed", owner);
    if (state != nullptr) Finish(*state);
}

void routine_internal::SetWait(Routine::Handle awaiting, RoutineWait wait, double until,
                               std::function<bool()> predicate, std::uint64_t awaited) {
    RoutineState* state = awaiting.promise().state;
    state->wait = wait;
    state->until = until;
    state->predicate = std::move(predicate);
    state->awaited = awaited;
    state->setFrame = Time::frameCount();
}

bool routine_internal::IsStopped(Routine::Handle awaiting) {
    const RoutineState* state = awaiting.promise().state;
    return state != nullptr && state->finished;
}

bool routine_internal::WaitForRoutine(Routine::Handle awaiting, std::uint64_t awaited) {
    RoutineState* self = awaiting.promise().state;
    if (self->finished) return true;
    RoutineState* target = Find(awaited);
    if (target == nullptr || target->finished) return false;
    if (target == self) {
        Debug::LogError("a frame routine cannot wait for its own end");
        return false;
    }
    SetWait(awaiting, RoutineWait::Routine, 0.0, {}, awaited);
    target->waiters.push_back(self->id);
    return true;
}

void RoutineScheduler::Stop(Coroutine coroutine) {
    RoutineState* routine = Find(coroutine.id);
    if (routine == nullptr || routine->finished) return;
    Finish(*routine);
    DeferWaitersOf(*routine);
    FreeFinished();
}

void RoutineScheduler::StopAll(const Object* owner) {
    if (owner == nullptr) return;
    auto& byOwner = State().byOwnerSlot;
    auto it = byOwner.find(owner->handle().slot);
    if (it == byOwner.end()) return;
    const std::vector<std::uint64_t> ids = it->second;
    for (std::uint64_t id : ids) {
        RoutineState* routine = Find(id);
        if (routine == nullptr || routine->finished || !SameOwner(routine->owner, owner)) continue;
        Finish(*routine);
        DeferWaitersOf(*routine);
    }
    FreeFinished();
}

bool RoutineScheduler::IsRunning(Coroutine coroutine) { return !IsFinished(coroutine.id); }

std::size_t RoutineScheduler::runningCount() {
    const auto& byId = State().byId;
    return static_cast<std::size_t>(std::count_if(
        byId.begin(), byId.end(), [](const auto& entry) { return !entry.second->finished; }));
}

void RoutineScheduler::Invoke(Object* owner, std::function<void()> action, float delay,
                              float repeatRate, std::string name) {
    InvokeEntry entry;
    entry.owner = HandleOf(owner);
    entry.action = std::move(action);
    entry.name = std::move(name);
    entry.due = Time::timeAsDouble() + std::max(0.0f, delay);
    entry.repeatRate = repeatRate;
    entry.setFrame = Time::frameCount();
    State().invokes.push_back(std::move(entry));
    IndexInvoke(State().invokes.size() - 1);
}

void RoutineScheduler::CancelInvoke(const Object* owner) {
    AnyInvokeOf(owner, [](InvokeEntry& entry) {
        entry.cancelled = true;
        return false;
    });
}

void RoutineScheduler::CancelInvoke(const Object* owner, const std::string& name) {
    AnyInvokeOf(owner, [&name](InvokeEntry& entry) {
        if (entry.name == name) entry.cancelled = true;
        return false;
    });
}

bool RoutineScheduler::IsInvoking(const Object* owner, const std::string& name) {
    return AnyInvokeOf(owner, [&name](const InvokeEntry& entry) { return entry.name == name; });
}

bool RoutineScheduler::IsInvoking(const Object* owner) {
    return AnyInvokeOf(owner, [](const InvokeEntry&) { return true; });
}

void RoutineScheduler::RunFrameRoutines() {
    ResumeEach([](const RoutineState& routine) { return Due(routine); });
    RunDueInvokes();
}

void RoutineScheduler::RunEndOfFrameRoutines() {
    ResumeEach([](const RoutineState& routine) { return routine.wait == RoutineWait::EndOfFrame; });
}

void RoutineScheduler::Reset() {
    auto& s = State();
    s.depth = 0;
    // Freeing a frame may start new routines from its locals' destructors;
    // a few rounds catch those as well.
    for (int round = 0; round < 4 && !s.byId.empty(); ++round) {
        for (std::size_t i = 0; i < s.routines.size(); ++i) {
            RoutineState& routine = *s.routines[i];
            routine.running = false;
            if (routine.handle) Finish(routine);
        }
        FreeFinished();
    }
    s.routines.clear();
    s.byId.clear();
    s.byOwnerSlot.clear();
    s.toFree.clear();
    s.freedCount = 0;
    s.invokes.clear();
    s.invokesBySlot.clear();
}

}  // namespace engine
