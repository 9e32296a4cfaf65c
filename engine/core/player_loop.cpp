#include "engine/core/player_loop.h"

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/debug.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"

namespace engine {

namespace {

struct NamedHook {
    std::string name;
    std::function<void()> hook;
};

// A behaviour waiting for its Start, with its place in the order of
// registration.
struct Unstarted {
    Ref<MonoBehaviour> behaviour;
    std::uint64_t order = 0;
};

struct LoopState {
    std::array<std::vector<NamedHook>, 5> hooks;
    std::vector<Ref<MonoBehaviour>> behaviours;
    // Kept apart so that a frame looks only at the few behaviours that have
    // not started, not at every behaviour of the level.
    std::vector<Unstarted> unstarted;
    std::uint64_t registered = 0;
};

LoopState& State() {
    static LoopState state;
    return state;
}

void RunHooks(PlayerLoop::Phase phase) {
    // Copied so that a hook may install or remove hooks.
    const std::vector<NamedHook> hooks = State().hooks[static_cast<std::size_t>(phase)];
    for (const NamedHook& entry : hooks) entry.hook();
}

// Calls `call` on the first `count` registered behaviours that are live; an
// exception from one is logged and the others still run.
template <class Call>
void ForEachBehaviour(std::size_t count, const char* where, Call&& call) {
    auto& behaviours = State().behaviours;
    for (std::size_t i = 0; i < count && i < behaviours.size(); ++i) {
        MonoBehaviour* behaviour = behaviours[i].get();
        if (behaviour == nullptr || !behaviour->isActiveAndEnabled()) continue;
        Debug::Guarded(where, behaviour, [&] { call(*behaviour); });
    }
}

}  // namespace

void PlayerLoop::RunStarts(std::uint64_t registeredBefore) {
    // By index: a Start may register new behaviours (they wait, being later).
    auto& unstarted = State().unstarted;
    for (std::size_t i = 0; i < unstarted.size() && unstarted[i].order < registeredBefore; ++i) {
        MonoBehaviour* behaviour = unstarted[i].behaviour.get();
        if (behaviour == nullptr || behaviour->started() || !behaviour->isActiveAndEnabled()) {
            continue;
        }
        Debug::Guarded("Start failed", behaviour, [&] {
            PlayerLoop::MarkStarted(*behaviour);
            behaviour->Start();
        });
    }
    // Inactive ones keep waiting; started and destroyed ones leave.
    std::erase_if(unstarted, [](const Unstarted& entry) {
        return !entry.behaviour || entry.behaviour->started();
    });
}

namespace {

void RunFixedSteps(std::size_t count) {
    while (Time::fixedTimeAsDouble() + Time::fixedDeltaTime() <= Time::timeAsDouble() + 1e-7) {
        Time::BeginFixedStep();
        ForEachBehaviour(count, "FixedUpdate failed", [](MonoBehaviour& behaviour) {
            if (behaviour.started()) behaviour.FixedUpdate();
        });
        RunHooks(PlayerLoop::Phase::PhysicsStep);
        Time::EndFixedStep();
    }
}

void CompactBehaviours() {
    std::erase_if(State().behaviours, [](const Ref<MonoBehaviour>& ref) { return !ref; });
}

}  // namespace

void PlayerLoop::MarkStarted(MonoBehaviour& behaviour) { behaviour.started_ = true; }

void PlayerLoop::SetHook(Phase phase, const std::string& name, std::function<void()> hook) {
    auto& hooks = State().hooks[static_cast<std::size_t>(phase)];
    for (NamedHook& entry : hooks) {
        if (entry.name == name) {
            entry.hook = std::move(hook);
            return;
        }
    }
    hooks.push_back({name, std::move(hook)});
}

void PlayerLoop::RemoveHook(Phase phase, const std::string& name) {
    std::erase_if(State().hooks[static_cast<std::size_t>(phase)],
                  [&](const NamedHook& entry) { return entry.name == name; });
}

void PlayerLoop::RunFrame() {
    const std::size_t before = State().behaviours.size();
    const std::uint64_t registeredBefore = State().registered;
    Time::BeginFrame();
    RunHooks(Phase::Input);
    // A new object starts before its first FixedUpdate and its first
    // physics message; one made by those (a ball spawned in a trigger)
    // starts before its first Update, in this frame.
    RunStarts(registeredBefore);
    RunFixedSteps(before);
    const std::size_t existing = State().behaviours.size();
    RunStarts(State().registered);
    ForEachBehaviour(existing, "Update failed", [](MonoBehaviour& behaviour) {
        if (behaviour.started()) behaviour.Update();
    });
    RoutineScheduler::RunFrameRoutines();
    RunHooks(Phase::Tweens);
    ForEachBehaviour(existing, "LateUpdate failed", [](MonoBehaviour& behaviour) {
        if (behaviour.started()) behaviour.LateUpdate();
    });
    RunHooks(Phase::Render);
    RoutineScheduler::RunEndOfFrameRoutines();
    Runtime::ProcessDueDestroys(Time::timeAsDouble());
    SceneManager::ProcessPendingLoads();
    CompactBehaviours();
    RunHooks(Phase::EndOfFrame);
}

void PlayerLoop::RunFrames(int count) {
    for (int i = 0; i < count; ++i) RunFrame();
}

void PlayerLoop::BroadcastApplicationPause(bool paused) {
    ForEachBehaviour(State().behaviours.size(), "OnApplicationPause failed",
                     [paused](MonoBehaviour& behaviour) { behaviour.OnApplicationPause(paused); });
}

void PlayerLoop::BroadcastApplicationFocus(bool focused) {
    ForEachBehaviour(
        State().behaviours.size(), "OnApplicationFocus failed",
        [focused](MonoBehaviour& behaviour) { behaviour.OnApplicationFocus(focused); });
}

void PlayerLoop::BroadcastApplicationQuit() {
    ForEachBehaviour(State().behaviours.size(), "OnApplicationQuit failed",
                     [](MonoBehaviour& behaviour) { behaviour.OnApplicationQuit(); });
}

void PlayerLoop::Register(MonoBehaviour* behaviour) {
    LoopState& state = State();
    state.behaviours.emplace_back(behaviour);
    state.unstarted.push_back({Ref<MonoBehaviour>(behaviour), state.registered++});
}

void PlayerLoop::Reset() {
    State().behaviours.clear();
    State().unstarted.clear();
}

}  // namespace engine
