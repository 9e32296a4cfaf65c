#include "game/level_flow/progression_rules.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "game/persistence/saved_data.h"

using game::ProgressionRules;
using game::SavedData;

namespace {

constexpr int kMaxInt = std::numeric_limits<int>::max();

TEST(ProgressionRulesTest, FinishingALevelMovesTheCurrentLevelAndTheFrontier) {
    struct Case {
        const char* name;
        int current;
        int completed;
        std::optional<int> catalogue;
        int newLevelUnlocked;
        int nextCurrent;
        int nextCompleted;
    };
    const Case cases[] = {
        {"first run", 1, 0, 20, 2, 2, 2},
        {"the frontier level", 4, 4, 20, 5, 5, 5},
        {"the last catalogue level wraps to the first", 20, 20, 20, 21, 1, 21},
        {"one before the last does not wrap", 19, 19, 20, 20, 20, 20},
        {"replaying 3 with 7 completed", 3, 7, 20, -1, 4, 7},
        {"replaying the level before the frontier", 6, 7, 20, -1, 7, 7},
        {"replaying beyond the catalogue", 25, 30, 20, -1, 26, 30},
        {"no catalogue, no wrap", 20, 20, std::nullopt, 21, 21, 21},
        {"the largest level number holds", kMaxInt, kMaxInt, 20, kMaxInt, kMaxInt, kMaxInt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SavedData record;
        record._CurrentLevel = c.current;
        record._LevelsCompleted = c.completed;
        ProgressionRules::AdvanceLevel(record, false, c.catalogue);
        EXPECT_EQ(record.newLevelUnlocked, c.newLevelUnlocked);
        EXPECT_EQ(record._CurrentLevel, c.nextCurrent);
        EXPECT_EQ(record._LevelsCompleted, c.nextCompleted);
    }
}

TEST(ProgressionRulesTest, OnlyAFinishedCustomDesignLeavesTheMode) {
    for (const bool ends : {true, false}) {
        SCOPED_TRACE(ends ? "ends the custom design" : "an ordinary level");
        SavedData record;
        record._CreatingCustomDesign = true;
        ProgressionRules::AdvanceLevel(record, ends, 20);
        EXPECT_EQ(record._CreatingCustomDesign, !ends);
        EXPECT_EQ(record._CurrentLevel, 2) << "the level moves on either way";
    }
}

TEST(ProgressionRulesTest, TheRatingPromptIsDueByItsStateAndItsCounter) {
    const ProgressionRules::RatingPrompt prompt{5, 3};
    struct Case {
        const char* name;
        int state;
        int level;
        int passedBefore;
        std::optional<ProgressionRules::RatingPrompt> prompt;
        bool due;
        int passedAfter;
    };
    const Case cases[] = {
        {"first prompt on its level", 1, 5, 4, prompt, true, 0},
        {"first prompt, another level", 1, 4, 4, prompt, false, 5},
        {"state 0 waits for the first prompt", 0, 5, 1, prompt, true, 0},
        {"the first prompt ignores the counter", 1, 5, 100, prompt, true, 0},
        {"repeating, one start short", 2, 9, 1, prompt, false, 2},
        {"repeating, reached with this start", 2, 9, 2, prompt, true, 0},
        {"repeating, long passed", 2, 9, 6, prompt, true, 0},
        {"repeating ignores the first level", 2, 5, 0, prompt, false, 1},
        {"other states never", 3, 5, 9, prompt, false, 10},
        {"no prompt still counts", 1, 5, 4, std::nullopt, false, 5},
        {"the counter holds at the largest int", 1, 4, kMaxInt, prompt, false, kMaxInt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SavedData record;
        record._RatePopupState = c.state;
        record._CurrentLevel = c.level;
        record._LevelPassedSinceLastPopup = c.passedBefore;
        EXPECT_EQ(ProgressionRules::CountStartForRating(record, c.prompt), c.due);
        EXPECT_EQ(record._LevelPassedSinceLastPopup, c.passedAfter);
    }
}

TEST(ProgressionRulesTest, TheRepeatingPromptComesEveryThirdStart) {
    SavedData record;
    record._RatePopupState = 2;
    record._LevelPassedSinceLastPopup = 0;
    std::vector<int> dueAt;
    for (int level = 1; level <= 10; ++level) {
        record._CurrentLevel = level;
        if (ProgressionRules::CountStartForRating(record, ProgressionRules::RatingPrompt{5, 3})) {
            dueAt.push_back(level);
        }
    }
    EXPECT_EQ(dueAt, (std::vector<int>{3, 6, 9}));
}

TEST(ProgressionRulesTest, InterstitialsWaitUntilMoreLevelsAreDoneThanTheSetting) {
    struct Case {
        int completed;
        int showAfter;
        bool due;
    };
    const Case cases[] = {{0, 2, false}, {2, 2, false}, {3, 2, true},
                          {40, 2, true}, {0, -1, true}, {5, 5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.completed) + " done, after " + std::to_string(c.showAfter));
        SavedData record;
        record._LevelsCompleted = c.completed;
        EXPECT_EQ(ProgressionRules::InterstitialDue(record, c.showAfter), c.due);
    }
}

TEST(ProgressionRulesTest, TheBonusRevealGrowsWithTheLevelsPlayedPastThePaidBonusLevels) {
    struct Case {
        const char* name;
        int current;
        std::vector<int> paid;
        int interval;
        float share;
        float step;
    };
    const Case cases[] = {
        {"level 2, none paid, over 4", 2, {}, 4, 0.5f, 0.25f},
        {"a stored 0 is the first level", 0, {}, 4, 0.25f, 0.25f},
        {"past level 6 with it paid: the whole picture and more", 7, {6}, 4, 1.5f, 0.25f},
        {"as many paid as levels: nothing to reveal", 2, {1, 2}, 4, 0.0f, 0.25f},
        {"over 2 levels", 3, {}, 2, 1.5f, 0.5f},
        {"no interval: nothing to reveal", 5, {}, 0, 0.0f, 0.0f},
        {"a damaged negative interval: nothing to reveal", 5, {}, -3, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SavedData record;
        record._CurrentLevel = c.current;
        record._BonusLevelCompleted = c.paid;
        record._BonusLevelInterval = c.interval;
        const ProgressionRules::BonusReveal reveal = ProgressionRules::BonusRevealShare(record);
        EXPECT_FLOAT_EQ(reveal.share, c.share);
        EXPECT_FLOAT_EQ(reveal.step, c.step);
    }
}

}  // namespace
