#pragma once

#include <functional>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {

class Collider;
struct Collision;

// A game script: the engine calls its lifecycle and message methods, and it
// can run frame routines and delayed invocations of its own.
class MonoBehaviour : public Behaviour {
public:
    MonoBehaviour() = default;
    // A copy has not started and runs no routine of the original.
    MonoBehaviour(const MonoBehaviour& other) : Behaviour(other) {}

    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(Coroutine coroutine);
    void StopAllCoroutines();

    // Invocations go by name, as the game refers to them: `name` is what
    // CancelInvoke and IsInvoking look for, so every invocation has one.
    void Invoke(std::function<void()> action, float delay, std::string name);
    void InvokeRepeating(std::function<void()> action, float delay, float repeatRate,
                         std::string name);
    void CancelInvoke();
    void CancelInvoke(const std::string& name);
    bool IsInvoking(const std::string& name) const;
    bool IsInvoking() const;

    bool started() const { return started_; }

    // Lifecycle, in the order the frame loop calls them.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Physics messages (dispatched after the physics step).
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
    // Pointer on this object's own collider.
    virtual void OnMouseDown() {}
    virtual void OnMouseDrag() {}
    virtual void OnMouseUp() {}

    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

protected:
    void OnEngineAwake() override;
    void OnEngineEnable() override;
    void OnEngineDisable() override;
    void OnEngineDestroy() override;
    void OnEngineDeactivate() override;

private:
    friend class PlayerLoop;
    void StopRoutinesAndInvokes();
    bool started_ = false;
};

}  // namespace engine
