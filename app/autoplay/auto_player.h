#pragma once

#include <optional>
#include <random>
#include <vector>

#include "app/autoplay/screen_reader.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/routine.h"

// The scripted player: it plays the fill stage of the level on the screen
// through the finger alone, as a person does. It looks at the screen
// (ScreenReader) and touches it (InputInjector), nothing else: it never
// calls into the game. For each region in turn it turns the wheel to the
// region's colour, holds until the cup has tilted, and drags the cup over
// the region in rows until the region takes no more, then goes on until the
// deform button shows; then it melts and cleans the piece with the tools
// until the finish button shows, and presses it. Its choices come from its own seeded stream, so a
// run repeats exactly and the game's random stream is left alone.
class AutoPlayer : public engine::MonoBehaviour {
public:
    // The stream the player draws from; it outlives the player, so that a
    // run of several levels goes on with one stream. Set before Start.
    std::mt19937* random = nullptr;

    void Start() override;

    // How fast the cup is dragged while it pours (world units a second):
    // 10 balls a second lay about one row of 0.1 wide at 1 unit a second
    // covered half full, so a region fills over a few passes.
    static constexpr float kPourSpeed = 1.6f;
    // Label of the button that ends the fill stage.
    static constexpr const char* kDeformLabel = "Melt";
    // The buttons of the melt and clean stages, and the tools as they are
    // seen on the piece.
    static constexpr const char* kCleanLabel = "Clean";
    static constexpr const char* kFinishLabel = "Finish";
    static constexpr const char* kMeltTool = "MeltTool";
    static constexpr const char* kCleaner = "Cleaner";

    // False stops the player at the deform button. Set before Start.
    bool meltAndClean = true;
    // The shop's tile to pick before the level is played, if any; set
    // before Start. `shapeMissing` says the shop had no such tile.
    std::optional<int> shapeEntry;
    bool shapeMissing = false;
    // Set once the player has pressed the finish button.
    bool done = false;

private:
    engine::Routine Play();
    engine::Routine ChooseColour(engine::Color colour);
    engine::Routine TurnWheelTo(const SeenWheel& wheel, engine::Color colour);
    // Presses where nothing of the interface is, drags the cup to `to` while
    // the cup tilts, and comes back once it is ready (false if it never got
    // ready).
    engine::Routine HoldUntilReady(engine::Vector2 to, bool& ready);
    engine::Routine Pour(const SeenArea& area);
    // One glance while pouring (every few frames): true when the pour is
    // over, the region taking no more balls or the stage moved on.
    bool PourSeenDone(const SeenArea& area, int frame, int& lying, float& lastRise);
    // One frame of dragging: the finger moves so the cup goes towards `aim`
    // (world x, z), the finger going at most a quick hand's step.
    void DragCupTowards(engine::Vector2 aim);
    engine::Routine Lift();
    engine::Routine Frames(int frames);

    // After the fill: the deform button, the melt tool over every region
    // until the clean button shows, the clean button, the cleaner until the
    // finish button shows, the finish button.
    engine::Routine MeltAndClean(const std::vector<SeenArea>& areas);
    engine::Routine Press(const char* label);
    // Drags `tool` in rows over every region until the button `until` shows.
    engine::Routine Sweep(const char* tool, const std::vector<SeenArea>& areas, float speed,
                          const char* until);
    engine::Routine DragToolTowards(const char* tool, engine::Vector2 aim);
    std::vector<engine::Vector2> SweepPath(const std::vector<SeenArea>& areas) const;

    bool DeformShown() const;
    std::optional<engine::Vector2> FreeSpotNear(engine::Vector2 point) const;
    std::vector<int> OrderOf(const std::vector<SeenArea>& areas) const;

    engine::Vector2 finger;
    bool fingerDown = false;
};
