#pragma once

namespace engine {

// What a headless run did, for the one-line summary.
struct HeadlessRunSummary {
    int frames = 0;
    double simulatedSeconds = 0.0;
    double wallMilliseconds = 0.0;
    bool quitRequested = false;
};

// Runs the frame loop without a window in deterministic time: every frame
// advances the same step and nothing sleeps, so a run gives the same
// results on any machine and finishes as fast as the machine allows.
class HeadlessRunner {
public:
    // Up to `frames` frames, fewer when the game calls Application::Quit();
    // then the quit sequence (OnApplicationQuit, preferences written).
    static HeadlessRunSummary Run(int frames);
};

}  // namespace engine
