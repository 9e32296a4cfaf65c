#include "game/level_flow/stage_progress.h"

#include <gtest/gtest.h>

namespace level_flow_test {
namespace {

using game::StageProgress;
using Stage = StageProgress::Stage;

TEST(StageProgressRules, ABallCountsWholeOnceSunkFortyPercent) {
    struct Case {
        float sunk;
        float worth;
    };
    const Case cases[] = {{0.0f, 0.0f}, {0.2f, 0.2f}, {0.399f, 0.399f}, {0.4f, 1.0f}, {1.0f, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sunk);
        EXPECT_FLOAT_EQ(StageProgress::MeltedWorth(c.sunk), c.worth);
    }
}

// One stage started on `balls` balls and brought to `done`: the ratio, the
// bar and the stage's button.
TEST(StageProgressRules, TheRatioOfTheStageReleasesItsButton) {
    struct Case {
        const char* name;
        Stage stage;
        int balls;
        float done;
        float ratio;
        float bar;
        bool buttonDue;
    };
    const Case cases[] = {
        {"melt just short of 70 %", Stage::Melt, 10, 6.99f, 0.699f, 0.699f, false},
        {"melt at 70 %", Stage::Melt, 10, 7.0f, 0.7f, 0.7f, true},
        {"a clean at 70 % is short of its 80 %", Stage::Clean, 10, 7.0f, 0.7f, 0.7f, false},
        {"clean at 80 %", Stage::Clean, 5, 4.0f, 0.8f, 0.8f, true},
        {"more swept than counted: the bar stops full", Stage::Clean, 5, 7.0f, 1.4f, 1.0f, true},
        {"a melt without balls stays empty", Stage::Melt, 0, 0.0f, 0.0f, 0.0f, false},
        {"a clean without balls waits whatever is swept", Stage::Clean, 0, 3.0f, 0.0f, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StageProgress progress;
        if (c.stage == Stage::Melt) {
            progress.StartMelt(c.balls);
            progress.SetMelted(c.done);
        } else {
            progress.StartClean(c.balls);
            for (int i = 0; i < static_cast<int>(c.done); ++i) progress.CountCleaned();
        }
        EXPECT_EQ(progress.stage(), c.stage);
        EXPECT_FLOAT_EQ(progress.total(), static_cast<float>(c.balls));
        EXPECT_FLOAT_EQ(progress.done(), c.done);
        EXPECT_NEAR(progress.ratio(), c.ratio, 1e-6f);
        EXPECT_NEAR(progress.barFill(), c.bar, 1e-6f);
        EXPECT_EQ(progress.buttonDue(), c.buttonDue);
    }
}

// Each start begins from nothing: what the melt counted and what was swept
// before the clean began do not carry over, and a stop follows nothing.
TEST(StageProgressRules, EveryStartAndStopBeginsFromNothing) {
    StageProgress progress;
    progress.StartMelt(4);
    progress.SetMelted(4.0f);
    progress.CountCleaned();
    ASSERT_TRUE(progress.buttonDue());

    progress.StartClean(4);
    EXPECT_FLOAT_EQ(progress.done(), 0.0f);
    EXPECT_FALSE(progress.buttonDue());
    for (int i = 0; i < 4; ++i) progress.CountCleaned();
    ASSERT_TRUE(progress.buttonDue());

    progress.StartMelt(4);
    EXPECT_FLOAT_EQ(progress.done(), 0.0f) << "the melt of a replay starts empty";

    progress.Stop();
    progress.SetMelted(4.0f);
    progress.CountCleaned();
    EXPECT_EQ(progress.stage(), Stage::None);
    EXPECT_FLOAT_EQ(progress.ratio(), 0.0f);
    EXPECT_FLOAT_EQ(progress.barFill(), 0.0f);
    EXPECT_FALSE(progress.buttonDue());
}

}  // namespace
}  // namespace level_flow_test
