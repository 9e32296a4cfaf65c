#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace engine {

class MonoBehaviour;

// One frame of the program, in this order:
//   1. input sampled                          (Input hooks)
//   2. Start for behaviours that have not started; then fixed steps while
//      time is owed: FixedUpdate, then the PhysicsStep hooks (the physics
//      step and its trigger and collision messages)
//   3. Start for behaviours created during step 2, then Update
//   4. frame routines waiting on time, frames or predicates; due invocations
//   5. tweens                                 (Tweens hooks)
//   6. LateUpdate
//   7. render                                 (Render hooks)
//   8. routines waiting for the end of the frame
//   9. deferred destruction, then a pending scene load, then the EndOfFrame
//      hooks (preference writes and other bookkeeping)
// Behaviours created in a Start or a fixed step of the frame run from
// step 3 on; those created later in a frame first run in the next one.
class PlayerLoop {
public:
    enum class Phase { Input, PhysicsStep, Tweens, Render, EndOfFrame };

    // A hook with the same name in the same phase is replaced.
    static void SetHook(Phase phase, const std::string& name, std::function<void()> hook);
    static void RemoveHook(Phase phase, const std::string& name);

    static void RunFrame();
    static void RunFrames(int count);

    static void BroadcastApplicationPause(bool paused);
    static void BroadcastApplicationFocus(bool focused);
    static void BroadcastApplicationQuit();

    // Called by MonoBehaviour when it first wakes up.
    static void Register(MonoBehaviour* behaviour);
    // Forgets every behaviour; installed hooks stay.
    static void Reset();

private:
    // Starts the live behaviours, among the first `registeredBefore` ever
    // registered, that have not started.
    static void RunStarts(std::uint64_t registeredBefore);
    static void MarkStarted(MonoBehaviour& behaviour);
};

}  // namespace engine
