#include <gtest/gtest.h>

#include <vector>

#include "game/persistence/saved_data.h"
#include "game/scoring/match_scoring.h"

using namespace game;

namespace scoring_test {
namespace {

using AreaFill = MatchScoring::AreaCount;

TEST(MatchScoringTest, RatioFaceAndStarsFollowTheThresholds) {
    struct Case {
        const char* name;
        float ratio;
        int face;
        int stars;
    };
    const Case cases[] = {
        {"nothing right", 0.0f, 0, 1},        {"just below two stars", 0.5999f, 0, 1},
        {"exactly two stars", 0.6f, 1, 2},    {"just below three stars", 0.849999f, 1, 2},
        {"exactly three stars", 0.85f, 2, 3}, {"everything right", 1.0f, 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MatchScoring::FaceIndex(c.ratio), c.face);
        EXPECT_EQ(MatchScoring::Stars(c.ratio), c.stars);
    }
}

TEST(MatchScoringTest, TheRatioIsCorrectBallsOverCapacityAtMostOne) {
    struct Case {
        const char* name;
        std::vector<AreaFill> fills;
        int correct;
        int capacity;
        float ratio;
        const char* shown;
    };
    const std::vector<Case> cases = {
        {"every ball in a wrong colour", {{0, 10}, {0, 20}}, 0, 30, 0.0f, "0.0%"},
        {"summed over the areas", {{6, 10}, {15, 20}}, 21, 30, 0.7f, "70.0%"},
        {"one decimal", {{7, 8}}, 7, 8, 0.875f, "87.5%"},
        {"more right balls than room", {{14, 10}, {20, 20}}, 34, 30, 1.0f, "100.0%"},
        {"no capacity at all", {{3, 0}}, 3, 0, 0.0f, "0.0%"},
        {"no areas", {}, 0, 0, 0.0f, "0.0%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MatchScoring::Match match = MatchScoring::Score(c.fills);
        EXPECT_EQ(match.correctBalls, c.correct);
        EXPECT_EQ(match.capacity, c.capacity);
        EXPECT_FLOAT_EQ(match.ratio, c.ratio);
        EXPECT_EQ(MatchScoring::PercentageText(match.ratio * 100.0f), c.shown);
    }
}

TEST(MatchScoringTest, TheStoredStarsOnlyEverRise) {
    struct Case {
        const char* name;
        int stored;
        int level;
        int earned;
        bool changed;
        int kept;
    };
    const Case cases[] = {
        {"first result", 0, 2, 2, true, 2},
        {"a better replay", 2, 2, 3, true, 3},
        {"a 3-star level replayed for 2", 3, 2, 2, false, 3},
        {"the same result again", 2, 2, 2, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SavedData record;
        record._CompleteLevels.resize(3);
        record._CompleteLevels[1]._StarsAcquired = c.stored;
        EXPECT_EQ(MatchScoring::KeepBestStars(record, c.level, c.earned), c.changed);
        EXPECT_EQ(record._CompleteLevels[1]._StarsAcquired, c.kept);
    }
}

TEST(MatchScoringTest, ALevelWithoutARecordStoresNothing) {
    for (int level : {0, -1, 4, 100}) {
        SCOPED_TRACE(level);
        SavedData record;
        record._CompleteLevels.resize(3);
        EXPECT_FALSE(MatchScoring::KeepBestStars(record, level, 3));
        for (const SavedData::LevelDetails& details : record._CompleteLevels) {
            EXPECT_EQ(details._StarsAcquired, 0);
        }
    }
}

}  // namespace
}  // namespace scoring_test
