#pragma once

#include "engine/app/headless_runner.h"
#include "engine/core/mono_behaviour.h"

namespace game {
class GameManager;
}  // namespace game

struct LevelRunOptions {
    // Levels to finish one after the other; 0 just plays the saved level.
    int completeLevels = 0;
    // Frames to run when no levels are to be finished.
    int frames = 120;
    // The level to start at; 0 starts the saved one.
    int startLevel = 0;
};

struct LevelRunResult {
    engine::HeadlessRunSummary frames;
    int levelsCompleted = 0;
    // The saved current level at the end of the run.
    int currentLevel = 0;
    // Every level asked for was finished and its next level started; for a
    // run of frames, they all ran.
    bool finished = false;
};

// Drives the level flow in place of a player, in a window or headless: the
// loading scene, then the game scene. Asked for a start level, it starts
// that level in the first game scene as a level button on the map does.
// Asked to finish levels (--complete-levels), it starts the saved current
// level in each game scene, completes it through the level controller,
// keeps the stars its result earns and moves the saved progress on at once,
// going through the loading scene to the next one. Asked for neither, it
// leaves the game scene to the map and whoever taps it. It lives across
// scene loads, as the player does.
class LevelFlowDriver : public engine::MonoBehaviour {
public:
    // Registers the scenes, puts the player in place and loads the loading
    // scene; the frames are the caller's to run (a window or headless).
    // A `startLevel` above 0 is played first in place of the saved level;
    // the saved progress moves only when a level is finished.
    static LevelFlowDriver* Begin(int completeLevels, int startLevel = 0);
    // Begin, then the frames in deterministic time.
    static LevelRunResult Run(const LevelRunOptions& options);
    // The frames a run that finishes levels may take before it gives up.
    static int FrameBudget(int completeLevels);

    int levelsToComplete = 0;
    int levelsCompleted = 0;
    int startLevel = 0;

    void Update() override;

private:
    bool StartSavedLevel();
    // Completes the level and keeps its stars, then goes on at once.
    static void FinishLevel(game::GameManager& controller);

    // Handle of the game scene whose level was started, and of the one whose
    // level was completed.
    int startedScene_ = 0;
    int completedScene_ = 0;
};
