#include "engine/core/mono_behaviour.h"

#include "engine/core/debug.h"
#include "engine/core/player_loop.h"
#include "engine/core/routine_scheduler.h"

namespace engine {

Coroutine MonoBehaviour::StartCoroutine(Routine routine) {
    if (!gameObject()->activeInHierarchy()) {
        Debug::LogWarning("Coroutine couldn't be started because the game object '" +
                              gameObject()->name + "' is inactive!",
                          this);
        return {};
    }
    return RoutineScheduler::Start(this, std::move(routine));
}

void MonoBehaviour::StopCoroutine(Coroutine coroutine) { RoutineScheduler::Stop(coroutine); }

void MonoBehaviour::StopAllCoroutines() { RoutineScheduler::StopAll(this); }

void MonoBehaviour::Invoke(std::function<void()> action, float delay, std::string name) {
    RoutineScheduler::Invoke(this, std::move(action), delay, -1.0f, std::move(name));
}

void MonoBehaviour::InvokeRepeating(std::function<void()> action, float delay, float repeatRate,
                                    std::string name) {
    RoutineScheduler::Invoke(this, std::move(action), delay, repeatRate, std::move(name));
}

void MonoBehaviour::CancelInvoke() { RoutineScheduler::CancelInvoke(this); }

void MonoBehaviour::CancelInvoke(const std::string& name) {
    RoutineScheduler::CancelInvoke(this, name);
}

bool MonoBehaviour::IsInvoking(const std::string& name) const {
    return RoutineScheduler::IsInvoking(this, name);
}

bool MonoBehaviour::IsInvoking() const { return RoutineScheduler::IsInvoking(this); }

void MonoBehaviour::OnEngineAwake() {
    PlayerLoop::Register(this);
    Debug::Guarded("Awake failed", this, [this] { Awake(); });
}

void MonoBehaviour::OnEngineEnable() {
    Debug::Guarded("OnEnable failed", this, [this] { OnEnable(); });
}

void MonoBehaviour::OnEngineDisable() {
    Debug::Guarded("OnDisable failed", this, [this] { OnDisable(); });
    // A dying behaviour stops at once, before the OnDestroy of the others.
    if (destroyPending()) StopRoutinesAndInvokes();
}

void MonoBehaviour::OnEngineDeactivate() {
    // Deactivating the object ends its routines and invocations, also of a
    // behaviour that was switched off before; switching only the behaviour
    // off does not.
    StopRoutinesAndInvokes();
}

void MonoBehaviour::StopRoutinesAndInvokes() {
    RoutineScheduler::StopAll(this);
    RoutineScheduler::CancelInvoke(this);
}

void MonoBehaviour::OnEngineDestroy() {
    Debug::Guarded("OnDestroy failed", this, [this] { OnDestroy(); });
    StopRoutinesAndInvokes();
}

}  // namespace engine
