#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/autoplay/screen_reader.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/vector2.h"

class AutoPlayer;
namespace engine {
class Scene;
}  // namespace engine
namespace game {
class GameManager;
}  // namespace game

// The figures of one level played by the scripted player: the fill taken
// once the deform button has shown and the balls in flight have landed, the
// result as the result card shows it.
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
    // The result card as it read once all its stars had popped in: the
    // percentage printed on it ("87.3%") and the stars shown.
    bool resultRead = false;
    std::string matchShown;
    int stars = 0;
};

// `marblecast --autoplay N`: the level flow with the scripted player at the
// controls. For each level it puts a player into the game scene once the
// level has started; when the deform button shows it writes down the
// level's fill figures; once the player has melted and cleaned the piece
// and pressed the finish button, it reads the result card, taps Continue,
// follows the product's flight onto the gallery wall, looks at the piece
// there until its stars are up and taps to go on. Back at the map it looks
// at it a moment and taps the level to play next. After N levels it quits
// at the map. It lives across scene loads; the players
// go with their scene.
class AutoplayRun : public engine::MonoBehaviour {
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
        // Past the finish button: read the result, tap Continue, follow the
        // flight and tap on from the gallery wall to the next level's
        // start. False ends at the button.
        bool throughResult = true;
        // With a picture being drawn: each stage of each level is written
        // here as "levelNN_<stage>.png".
        std::string screenshotDir;
        // The shop's tile the player picks before the first level.
        std::optional<int> shapeEntry;
    };

    // Registers the scenes, starts the level-flow driver and the run; the
    // frames are the caller's to run.
    static AutoplayRun* Begin(const Options& options);
    // One line: level, fill %, correctness %, match %, stars, frames,
    // simulated s, wall ms.
    static std::string Line(const AutoplayLevel& level);
    // The closing line: levels, stars in all and on average, frames,
    // simulated s, wall ms.
    static std::string Summary(const std::vector<AutoplayLevel>& levels);

    Options options;
    std::vector<AutoplayLevel> levels;
    // Every level asked for reached its finish button (its deform button
    // without the melt and the clean).
    bool finished() const;
    // The shape asked for is not in the shop: the run stopped at once.
    bool shapeMissing = false;

    void Update() override;

private:
    void StartPlayer();
    void EndLevel(bool reachedFinish);
    // Writes the level down (and prints it); after the last one the run
    // ends, or waits for the next level's start when it follows the flight.
    void Record(AutoplayLevel level);
    void CaptureHalfFilled(const game::GameManager& controller);
    // The stages of the play, by what the screen shows.
    void CapturePlayStages();
    void CaptureStage(const char* stage);
    void ClockPlayStages();
    void ClockStage(const char* stage);
    // Between levels: once the result card has stood still with its stars
    // up, it is read, the finger taps Continue, and the product's flight
    // leads to the gallery wall; there, once the piece's stars are up, a
    // tap leads to the next level.
    void FollowTheResult();
    void GoOnFromTheGallery();
    void GoOnFromTheBonus();
    // At the map: a look at it (and its picture), then the level to play
    // next brought to the middle and tapped.
    void AtTheMap(const engine::Scene& scene);
    // The first open level without stars that this run has not played, else
    // the furthest open one; none when no card can be played.
    const SeenMapLevel* NextOnTheMap(const std::vector<SeenMapLevel>& cards) const;

    std::mt19937 random;
    engine::Ref<AutoPlayer> player;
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
    bool bonusContinuePressed = false;
    // The finish button was pressed; the line waits for the result card.
    bool awaitingResult = false;
    AutoplayLevel pending;
    // The card as last read, and since when it has read so.
    std::optional<SeenResult> resultSeen;
    double resultSeenSince = 0.0;
    // The stars the result card gave, which the wall shows under the piece;
    // since when the wall has shown them all, and whether it was tapped.
    int starsOnTheCard = 0;
    double galleryReadSince = -1.0;
    bool galleryTapped = false;
    // The map as last shown: its scene, since when, and what was done there.
    int mapScene = 0;
    double mapShownAt = 0.0;
    bool mapCaptured = false;
    bool mapTapped = false;
    double lastMapStep = -1.0;
    // The levels this run has played, as a person remembers them.
    std::vector<int> played;
    std::vector<std::string> captured;
    std::vector<std::string> clocked;
    double lastStageAt = 0.0;
};
