#include "engine/core/time.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

#include "engine/core/debug.h"

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;

struct TimeState {
    bool deterministic = true;
    float deterministicStep = 1.0f / 60.0f;
    float timeScale = 1.0f;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    double time = 0.0;
    double unscaledTime = 0.0;
    double fixedTime = 0.0;
    double simulatedRealtime = 0.0;
    int frameCount = 0;
    bool inFixedStep = false;
    Clock::time_point startup = Clock::now();
    Clock::time_point lastFrame = Clock::now();
};

TimeState& State() {
    static TimeState state;
    return state;
}

}  // namespace

float Time::deltaTime() {
    const TimeState& s = State();
    return s.inFixedStep ? s.fixedDeltaTime : s.deltaTime;
}
float Time::unscaledDeltaTime() { return State().unscaledDeltaTime; }
float Time::time() {
    const TimeState& s = State();
    return static_cast<float>(s.inFixedStep ? s.fixedTime : s.time);
}
float Time::unscaledTime() { return static_cast<float>(State().unscaledTime); }
double Time::timeAsDouble() { return State().time; }
float Time::fixedDeltaTime() { return State().fixedDeltaTime; }
float Time::fixedTime() { return static_cast<float>(State().fixedTime); }
double Time::fixedTimeAsDouble() { return State().fixedTime; }
int Time::frameCount() { return State().frameCount; }
float Time::timeScale() { return State().timeScale; }
float Time::maximumDeltaTime() { return State().maximumDeltaTime; }
bool Time::inFixedTimeStep() { return State().inFixedStep; }
bool Time::deterministic() { return State().deterministic; }
float Time::deterministicStep() { return State().deterministicStep; }

float Time::realtimeSinceStartup() {
    const TimeState& s = State();
    if (s.deterministic) return static_cast<float>(s.simulatedRealtime);
    return std::chrono::duration<float>(Clock::now() - s.startup).count();
}

void Time::SetTimeScale(float scale) {
    if (!std::isfinite(scale) || scale < 0.0f) {
        Debug::LogWarning("Time: time scale " + std::to_string(scale) +
                          " is not a finite scale of 0 or more; using 0");
        scale = 0.0f;
    }
    State().timeScale = scale;
}

void Time::SetFixedDeltaTime(float step) {
    if (!std::isfinite(step) || step <= 0.0f) {
        Debug::LogWarning("Time: fixed step " + std::to_string(step) +
                          " is not a positive number of seconds; keeping " +
                          std::to_string(State().fixedDeltaTime));
        return;
    }
    State().fixedDeltaTime = step;
}

void Time::SetDeterministic(bool deterministic, float frameStep) {
    TimeState& s = State();
    s.deterministic = deterministic;
    if (frameStep > 0.0f) s.deterministicStep = frameStep;
    s.lastFrame = Clock::now();
}

void Time::BeginFrame() {
    TimeState& s = State();
    float unscaled;
    if (s.deterministic) {
        unscaled = s.deterministicStep;
        s.simulatedRealtime += unscaled;
    } else {
        const Clock::time_point now = Clock::now();
        unscaled = std::chrono::duration<float>(now - s.lastFrame).count();
        s.lastFrame = now;
    }
    // The first frame has no predecessor to measure from.
    if (s.frameCount == 0 && !s.deterministic) unscaled = s.deterministicStep;
    unscaled = std::min(unscaled, s.maximumDeltaTime);
    s.unscaledDeltaTime = unscaled;
    s.deltaTime = unscaled * s.timeScale;
    s.unscaledTime += unscaled;
    s.time += s.deltaTime;
    ++s.frameCount;
}

void Time::BeginFixedStep() {
    TimeState& s = State();
    s.inFixedStep = true;
    s.fixedTime += s.fixedDeltaTime;
}

void Time::EndFixedStep() { State().inFixedStep = false; }

// Every field goes back to its start-up value, the mode and the frame step
// too: a run (or a test) that changed them must not hand them to the next.
void Time::Reset() { State() = TimeState{}; }

}  // namespace engine
