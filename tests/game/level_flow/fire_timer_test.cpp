#include "game/level_flow/fire_timer.h"

#include <gtest/gtest.h>

#include <string>

using game::FireTimer;

namespace {

// Frames of a quarter second: every progress step below is exact in binary,
// so the frame on which the cup becomes ready is not a rounding accident.
constexpr float kFrame = 0.25f;

// Steps until the cup is ready; -1 when it is not within `most` frames.
int FramesToReady(FireTimer::State& timer, float secondsToFill, int most) {
    for (int frame = 1; frame <= most; ++frame) {
        FireTimer::Step(timer, kFrame, secondsToFill);
        if (timer.ready) return frame;
    }
    return -1;
}

TEST(FireTimerTest, HoldingTiltsTheCupUntilItIsReady) {
    struct Case {
        const char* name;
        float secondsToFill;
        int framesToReady;  // the frames filling the ring, then the one that readies it
    };
    const Case cases[] = {
        {"two seconds", 2.0f, 9},
        {"half a second", 0.5f, 3},
        {"no fill time fills at once", 0.0f, 2},
        {"a negative fill time too", -1.0f, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FireTimer::State timer;
        FireTimer::Hold(timer);
        EXPECT_TRUE(timer.dragging);
        EXPECT_EQ(FramesToReady(timer, c.secondsToFill, 20), c.framesToReady);
        EXPECT_FALSE(timer.dragging) << "the hold has done its work";
        EXPECT_EQ(timer.progress, 0.0f);
    }
}

TEST(FireTimerTest, EachFrameOfAHoldFillsTheRingAndTiltsTheCupAlike) {
    FireTimer::State timer;
    FireTimer::Hold(timer);
    for (int frame = 1; frame <= 8; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        const FireTimer::View view = FireTimer::Step(timer, kFrame, 2.0f);
        ASSERT_TRUE(view.fill.has_value());
        ASSERT_TRUE(view.tilt.has_value());
        EXPECT_EQ(*view.fill, 0.125f * static_cast<float>(frame));
        EXPECT_EQ(*view.tilt, *view.fill);
        EXPECT_FALSE(view.hideRing);
        EXPECT_FALSE(timer.ready);
    }
    const FireTimer::View ready = FireTimer::Step(timer, kFrame, 2.0f);
    EXPECT_TRUE(timer.ready);
    EXPECT_TRUE(ready.hideRing);
    ASSERT_TRUE(ready.tilt.has_value());
    EXPECT_EQ(*ready.tilt, 1.0f) << "a ready cup is at the dropping angle";
    EXPECT_FALSE(ready.fill.has_value()) << "the hidden ring keeps its fill";
}

TEST(FireTimerTest, LetGoBeforeReadyTheCupFallsBackAtThePaceItRose) {
    FireTimer::State timer;
    FireTimer::Hold(timer);
    for (int frame = 0; frame < 5; ++frame) FireTimer::Step(timer, kFrame, 2.0f);
    ASSERT_EQ(timer.progress, 0.625f);
    FireTimer::Release(timer);
    for (int frame = 4; frame >= 0; --frame) {
        SCOPED_TRACE("falling, frame " + std::to_string(frame));
        const FireTimer::View view = FireTimer::Step(timer, kFrame, 2.0f);
        ASSERT_TRUE(view.tilt.has_value());
        EXPECT_EQ(*view.tilt, 0.125f * static_cast<float>(frame));
        EXPECT_FALSE(view.hideRing) << "the ring shows the fall";
    }
    const FireTimer::View rest = FireTimer::Step(timer, kFrame, 2.0f);
    EXPECT_TRUE(rest.hideRing);
    EXPECT_EQ(rest.fill, 0.0f);
    EXPECT_EQ(rest.tilt, 0.0f);
    EXPECT_FALSE(timer.ready) << "nothing was ever fired";
}

TEST(FireTimerTest, AFallPastEmptyLeavesTheCupUprightAndIsClearedNextFrame) {
    FireTimer::State timer;
    timer.progress = 0.0625f;
    const FireTimer::View past = FireTimer::Step(timer, kFrame, 2.0f);
    EXPECT_EQ(past.fill, -0.0625f) << "the ring is given the progress as it is";
    EXPECT_EQ(past.tilt, 0.0f) << "the cup never tilts the other way";
    EXPECT_FALSE(past.hideRing);
    const FireTimer::View next = FireTimer::Step(timer, kFrame, 2.0f);
    EXPECT_TRUE(next.hideRing);
    EXPECT_EQ(timer.progress, 0.0f);
}

TEST(FireTimerTest, AReadyCupStaysTiltedWhileDraggedUntilTheFingerIsLifted) {
    FireTimer::State timer;
    FireTimer::Hold(timer);
    ASSERT_EQ(FramesToReady(timer, 2.0f, 20), 9);
    for (int frame = 0; frame < 4; ++frame) {
        SCOPED_TRACE("ready, frame " + std::to_string(frame));
        FireTimer::Hold(timer);
        EXPECT_FALSE(timer.dragging) << "a ready cup is not loaded again";
        const FireTimer::View view = FireTimer::Step(timer, kFrame, 2.0f);
        EXPECT_FALSE(view.fill.has_value());
        EXPECT_FALSE(view.tilt.has_value());
        EXPECT_FALSE(view.hideRing);
        EXPECT_TRUE(timer.ready);
    }
    FireTimer::Release(timer);
    EXPECT_FALSE(timer.ready);
    const FireTimer::View upright = FireTimer::Step(timer, kFrame, 2.0f);
    EXPECT_EQ(upright.tilt, 0.0f) << "lifted, the ready cup goes straight back";
    EXPECT_TRUE(upright.hideRing);
}

TEST(FireTimerTest, AColourChoiceStartsTheRingFromEmptyAtTheLeast) {
    struct Case {
        float progress;
        float after;
    };
    const Case cases[] = {{-0.0625f, 0.0f}, {0.0f, 0.0f}, {0.5f, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progress);
        FireTimer::State timer;
        timer.progress = c.progress;
        FireTimer::StartFromEmpty(timer);
        EXPECT_EQ(timer.progress, c.after);
    }
}

TEST(FireTimerTest, AReadyCupShootsAtMostAtItsRate) {
    struct Case {
        const char* name;
        bool ready;
        float shotsPerSecond;
        float lastShot;
        float now;
        bool shoots;
    };
    const Case cases[] = {
        {"a full interval later", true, 4.0f, 0.5f, 0.75f, true},
        {"long after", true, 4.0f, 0.5f, 9.0f, true},
        {"too soon", true, 4.0f, 0.5f, 0.625f, false},
        {"not ready", false, 4.0f, 0.0f, 9.0f, false},
        {"a rate of zero never", true, 0.0f, 0.0f, 9.0f, false},
        {"a negative rate never", true, -4.0f, 0.0f, 9.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FireTimer::State timer;
        timer.ready = c.ready;
        timer.lastShotTime = c.lastShot;
        EXPECT_EQ(FireTimer::TakeShot(timer, c.now, c.shotsPerSecond), c.shoots);
        EXPECT_EQ(timer.lastShotTime, c.shoots ? c.now : c.lastShot)
            << "only a shot taken restarts the interval";
    }
}

TEST(FireTimerTest, HeldShotsFollowTheRateFromTheLastShotTaken) {
    FireTimer::State timer;
    timer.ready = true;
    int shots = 0;
    // Eight frames a second for two seconds at four shots a second.
    for (int frame = 1; frame <= 16; ++frame) {
        if (FireTimer::TakeShot(timer, 0.125f * static_cast<float>(frame), 4.0f)) ++shots;
    }
    EXPECT_EQ(shots, 8);
}

}  // namespace
