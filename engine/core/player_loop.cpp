#include "engine/core/player_loop.h"

#include <array>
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

struct LoopState {
    std::array<std::vector<NamedHook>, 5> hooks;
    std::vector<Ref<MonoBehaviour>> behaviours;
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

void PlayerLoop::RunStarts(std::size_t count) {
    ForEachBehaviour(count, "Start failed", [](MonoBehaviour& behaviour) {
        if (behaviour.started()) return;
        PlayerLoop::MarkStarted(behaviour);
        behaviour.Start();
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
    Time::BeginFrame();
    RunHooks(Phase::Input);
    // A new object starts before its first FixedUpdate and its first
    // physics message; one made by those (a ball spawned in a trigger)
    // starts before its first Update, in this frame.
    RunStarts(before);
    RunFixedSteps(before);
    const std::size_t existing = State().behaviours.size();
    RunStarts(existing);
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

void PlayerLoop::Register(MonoBehaviour* behaviour) { State().behaviours.emplace_back(behaviour); }

void PlayerLoop::Reset() { State().behaviours.clear(); }

}  // namespace engine
