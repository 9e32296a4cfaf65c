#pragma once

#include <optional>

namespace game {

struct SavedData;

// The rules that move the player's saved progress on: finishing a level,
// the rating prompt's timing and the moments interstitials are due. They
// change the record only; saving it, showing the prompt and asking for the
// ad are the level controller's.
class ProgressionRules {
public:
    // The rating prompt's thresholds: the level whose start shows it the
    // first time, and the level starts between later prompts.
    struct RatingPrompt {
        int firstLevel = 0;
        int levelsBetween = 0;
    };

    // Finishing the level being played. The level after it becomes the
    // current one; a level at or past the frontier also moves the frontier
    // and is announced as newly unlocked, and moving past the last of
    // `catalogueLevels` starts the catalogue again from level 1 (no
    // catalogue, no wrap). A replayed earlier level leaves the frontier
    // where it is. `endsCustomDesign` leaves the custom-design mode.
    static void AdvanceLevel(SavedData& record, bool endsCustomDesign,
                             std::optional<int> catalogueLevels);

    // A level start outside custom design counts toward the rating prompt.
    // True when the prompt is due now, and then the count starts again.
    // Without a prompt the start is still counted and nothing is due.
    static bool CountStartForRating(SavedData& record, std::optional<RatingPrompt> prompt);

    // Interstitials wait until more than `showAdAfterLevel` levels are done.
    static bool InterstitialDue(const SavedData& record, int showAdAfterLevel);

    // How much of the bonus picture the reveal at the end of a bonus level
    // shows: each level played beyond the bonus levels already paid adds
    // `step`, one share of the `_BonusLevelInterval` levels the picture
    // fills over. Nothing to reveal (a share of 0 or less) without an
    // interval.
    struct BonusReveal {
        float share = 0.0f;
        float step = 0.0f;
    };
    static BonusReveal BonusRevealShare(const SavedData& record);
};

}  // namespace game
