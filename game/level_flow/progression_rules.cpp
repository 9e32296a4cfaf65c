#include "game/level_flow/progression_rules.h"

#include "game/persistence/saved_data.h"

namespace game {

namespace {

// The prompt's states: the first prompt still to come, then prompts at a
// fixed number of level starts. Any other state never prompts.
constexpr int kFirstPromptState = 1;
constexpr int kRepeatingPromptState = 2;

bool RatingDue(const SavedData& record, const ProgressionRules::RatingPrompt& prompt) {
    if (record._RatePopupState <= kFirstPromptState) {
        return prompt.firstLevel == record._CurrentLevel;
    }
    if (record._RatePopupState == kRepeatingPromptState) {
        return record._LevelPassedSinceLastPopup >= prompt.levelsBetween;
    }
    return false;
}

}  // namespace

void ProgressionRules::AdvanceLevel(SavedData& record, bool endsCustomDesign,
                                    std::optional<int> catalogueLevels) {
    if (endsCustomDesign) record._CreatingCustomDesign = false;
    const int current = record._CurrentLevel;
    const int frontier = record._LevelsCompleted;
    const int next = SavedData::Incremented(current);
    record.newLevelUnlocked = current < frontier ? -1 : next;
    record._CurrentLevel = next;
    if (frontier < next) {
        record._LevelsCompleted = next;
        // After the last template the catalogue starts again from the first.
        if (catalogueLevels.has_value() && *catalogueLevels < next) record._CurrentLevel = 1;
    }
}

bool ProgressionRules::CountStartForRating(SavedData& record, std::optional<RatingPrompt> prompt) {
    record._LevelPassedSinceLastPopup = SavedData::Incremented(record._LevelPassedSinceLastPopup);
    if (!prompt.has_value() || !RatingDue(record, *prompt)) return false;
    record._LevelPassedSinceLastPopup = 0;
    return true;
}

bool ProgressionRules::InterstitialDue(const SavedData& record, int showAdAfterLevel) {
    return record._LevelsCompleted > showAdAfterLevel;
}

ProgressionRules::BonusReveal ProgressionRules::BonusRevealShare(const SavedData& record) {
    if (record._BonusLevelInterval <= 0) return {};
    BonusReveal reveal;
    reveal.step = 1.0f / static_cast<float>(record._BonusLevelInterval);
    // A stored 0 still means the first level.
    const int level = record._CurrentLevel == 0 ? 1 : record._CurrentLevel;
    const int paid = static_cast<int>(record._BonusLevelCompleted.size());
    reveal.share = reveal.step * static_cast<float>(level - paid);
    return reveal;
}

}  // namespace game
