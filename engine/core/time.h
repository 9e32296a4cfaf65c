#pragma once

namespace engine {

// The clock of the frame loop. In deterministic mode every frame advances by
// the same step and nothing waits for the wall clock, so a run gives the same
// results on any machine; in real-time mode frames follow the wall clock.
class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float time();
    static float unscaledTime();
    static double timeAsDouble();
    static float realtimeSinceStartup();
    static float fixedDeltaTime();
    static float fixedTime();
    static double fixedTimeAsDouble();
    static int frameCount();
    static float timeScale();
    static float maximumDeltaTime();
    static bool inFixedTimeStep();

    static void SetTimeScale(float scale);
    static void SetFixedDeltaTime(float step);

    static void SetDeterministic(bool deterministic, float frameStep = 1.0f / 60.0f);
    static bool deterministic();
    static float deterministicStep();

    // Frame loop only.
    static void BeginFrame();
    static void BeginFixedStep();
    static void EndFixedStep();
    // Back to the start-up clock: deterministic 1/60 s frames, scale 1, a
    // fixed step of 0.02 s and every count and clock at 0.
    static void Reset();
};

}  // namespace engine
