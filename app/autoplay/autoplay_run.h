#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"

using namespace engine;

class AutoPlayer;
class GameManager;

// The figures of one level played by the scripted player, taken once the
// deform button has shown and the balls in flight have landed.
struct AutoplayLevel {
    int level = 0;
    int fillPercent = 0;
    int correctPercent = 0;
    int frames = 0;
    double simulatedSeconds = 0.0;
    double wallMilliseconds = 0.0;
    bool reachedDeform = false;
    // The level was to be melted and cleaned, and was, up to its finish
    // button.
    bool finishAsked = false;
    bool reachedFinish = false;
};

// `marblecast --autoplay N`: the level flow with the scripted player at the
// controls. For each level it puts a player into the game scene once the
// level has started; when the deform button shows it writes down the
// level's fill figures, and once the player has melted and cleaned the piece
// and pressed the finish button it ends the level the way the level-flow
// driver does (the level controller's completion), which goes on to the
// next level.
// After N levels it quits. It lives across scene loads; the players go
// with their scene.
class AutoplayRun : public MonoBehaviour {
public:
    struct Options {
        int levels = 1;
        std::uint32_t seed = 1;
        // The level to start at; 0 starts the saved one.
        int startLevel = 0;
        // False ends each level at its deform button, as far as the fill.
        bool meltAndClean = true;
        // A level that has not reached its last button by then is given up
        // (the largest level takes some four minutes to fill and two to melt
        // and clean).
        int maxFramesPerLevel = 60 * 60 * 10;
        // Print one line per level as it ends.
        bool print = true;
        // With a picture being drawn (offscreen or in a window): the first
        // level is captured half filled ("<stem>-half.png") and the last at
        // its deform button (this path).
        std::string screenshotPath;
    };

    // Registers the scenes, starts the level-flow driver and the run; the
    // frames are the caller's to run.
    static AutoplayRun* Begin(const Options& options);
    // One line: level, fill %, correctness %, frames, simulated s, wall ms.
    static std::string Line(const AutoplayLevel& level);

    Options options;
    std::vector<AutoplayLevel> levels;
    // Every level asked for reached its finish button (its deform button
    // without the melt and the clean).
    bool finished() const;

    void Update() override;

private:
    void StartPlayer();
    void EndLevel(bool reachedFinish);
    void CaptureHalfFilled(const GameManager& controller);
    // Between levels: once the result's stars are up, the finger taps
    // Continue, and the product's flight leads to the next level.
    void PressContinueOnceTheStarsAreUp(const GameManager& controller);

    std::mt19937 random;
    Ref<AutoPlayer> player;
    int playedScene = 0;
    int startFrame = 0;
    double startSimulated = 0.0;
    double startWall = 0.0;
    int currentLevel = 0;
    bool halfCaptured = false;
    double deformShownAt = -1.0;
    // The figures of the fill, taken at the deform button.
    AutoplayLevel fill;
    bool fillTaken = false;
    bool continuePressed = false;
};
