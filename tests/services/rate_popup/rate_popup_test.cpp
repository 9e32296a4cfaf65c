#include <gtest/gtest.h>

#include "engine/core/player_loop.h"
#include "engine/core/runtime.h"
#include "services/rate_popup/rate_popup.h"

using namespace engine;

namespace {

class RatePopupTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::Reset();
        RatePopup::OnClosed().Add([this] {
            EXPECT_FALSE(insideAnswer) << "closing was reported inside the player's answer";
            ++closed;
        });
    }
    // Objects left at exit would outlive the engine's registry.
    void TearDown() override { Runtime::Reset(); }
    bool insideAnswer = false;
    int closed = 0;
};

TEST_F(RatePopupTest, TheAnswerClosesThePromptAndIsReportedOnTheNextFrame) {
    struct Answer {
        const char* name;
        int stars;  // 0 presses the close control
        int expectedRating;
    };
    for (const Answer& answer : {Answer{"closed", 0, 0}, Answer{"rated", 4, 4}}) {
        SCOPED_TRACE(answer.name);
        closed = 0;
        SetUp();
        RatePopup::ForceShow();
        EXPECT_TRUE(RatePopup::isShowing());
        insideAnswer = true;
        EXPECT_TRUE(answer.stars > 0 ? RatePopup::Rate(answer.stars) : RatePopup::Close());
        insideAnswer = false;
        EXPECT_FALSE(RatePopup::isShowing());
        EXPECT_EQ(closed, 0);
        PlayerLoop::RunFrame();
        EXPECT_EQ(closed, 1);
        EXPECT_EQ(RatePopup::lastRating(), answer.expectedRating);
    }
}

TEST_F(RatePopupTest, AnswersWithoutAPromptOrOutOfRangeDoNothing) {
    EXPECT_FALSE(RatePopup::Close());
    EXPECT_FALSE(RatePopup::Rate(5));
    RatePopup::ForceShow();
    EXPECT_FALSE(RatePopup::Rate(0));
    EXPECT_FALSE(RatePopup::Rate(6));
    EXPECT_TRUE(RatePopup::isShowing());
    RatePopup::ForceShow();
    EXPECT_EQ(RatePopup::shownCount(), 1) << "a second show while open is ignored";
    PlayerLoop::RunFrames(5);
    EXPECT_EQ(closed, 0);
}

TEST_F(RatePopupTest, UnattendedRunsAnswerByThemselves) {
    RatePopup::SetSimulation({1.0f, 5});
    RatePopup::ForceShow();
    PlayerLoop::RunFrames(55);
    EXPECT_TRUE(RatePopup::isShowing());
    PlayerLoop::RunFrames(10);
    EXPECT_FALSE(RatePopup::isShowing());
    EXPECT_EQ(RatePopup::lastRating(), 5);
    EXPECT_EQ(closed, 1);
}

TEST_F(RatePopupTest, AnAutomaticAnswerBelongsToItsOwnPrompt) {
    RatePopup::SetSimulation({1.0f, 0});
    RatePopup::ForceShow();
    RatePopup::Close();
    PlayerLoop::RunFrames(30);
    RatePopup::ForceShow();
    PlayerLoop::RunFrames(40);
    EXPECT_TRUE(RatePopup::isShowing()) << "the first prompt's timer closed the second one";
}

}  // namespace
