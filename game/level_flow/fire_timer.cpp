/*
 * Advances a caller-owned State frame by frame and reports what the ring and cup should show. Hold
 * sets dragging, Step turns full progress into ready, and TakeShot then succeeds at a limited
 * rate. Release clears both flags, after which Step drains any progress left.
 */
#include "game/level_flow/fire_timer.h"

#include "engine/math/mathf.h"

namespace game {

FireTimer::View FireTimer::Step(State& state, float dt, float secondsToFill) {
    const float step = secondsToFill > 0.0f ? dt / secondsToFill : 1.0f;
    View view;
    if (state.dragging) {
        if (state.progress < 1.0f) {
            // Progress may pass 1 here, and ready follows one step later: with dt 0.5 and a fill
            // time of 1, the third step makes the cup ready.
            state.progress += step;
            view.fill = state.progress;
            view.tilt = engine::Mathf::Clamp01(state.progress);
        } else {
            // Ready: the ring goes and the cup stays at the dropping angle
            // until the finger is lifted.
            state.progress = 0.0f;
            // Progress is already zero, so after Release the next Step reports tilt 0 at once
            // instead of draining.
            state.ready = true;
            state.dragging = false;
            view.tilt = 1.0f;
            view.hideRing = true;
        }
        return view;
    }
    // A ready cup stays tilted while the player drags it.
    if (state.ready) return view;
    if (state.progress > 0.0f) {
        state.progress -= step;
        view.fill = state.progress;
        view.tilt = engine::Mathf::Clamp01(state.progress);
    } else {
        state.progress = 0.0f;
        view.fill = 0.0f;
        view.tilt = 0.0f;
        view.hideRing = true;
    }
    return view;
}

void FireTimer::Hold(State& state) {
    if (!state.ready) state.dragging = true;
}

void FireTimer::Release(State& state) {
    state.dragging = false;
    state.ready = false;
}

void FireTimer::StartFromEmpty(State& state) {
    if (state.progress <= 0.0f) state.progress = 0.0f;
}

bool FireTimer::TakeShot(State& state, float now, float shotsPerSecond) {
    if (!state.ready) return false;
    // A refused shot leaves lastShotTime alone, so early calls do not lengthen the wait.
    if (shotsPerSecond <= 0.0f || now - state.lastShotTime < 1.0f / shotsPerSecond) return false;
    state.lastShotTime = now;
    return true;
}

}  // namespace game
