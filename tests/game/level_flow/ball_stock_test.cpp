/*
 * Tests the stock's refill limits and its random removal of balls. The limits are pure functions
 * of the count. Removal is tested with plain integers in place of balls, seeding the shared random
 * stream so that the draws can be repeated and compared. The random tests share a fixture that
 * puts the stream back afterwards.
 */
#include "game/level_flow/ball_stock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

#include "engine/core/random.h"

using engine::Random;
using game::BallStock;

namespace {

TEST(BallStockTest, TheStockIsToppedUpOnAChoiceWhenShortAndBeforeAShotWhenLow) {
    struct Case {
        std::size_t count;
        bool onChoice;
        bool beforeShot;
    };
    // A choice refills any stock below 35. A shot refills from 1 to 24, so 25 to 34 balls are
    // topped up on a choice but not before a shot.
    const Case cases[] = {
        {0, true, false},  // an empty stock fires nothing, so a shot does not refill it
        {1, true, true},   {24, true, true},   {25, true, false},
        {34, true, false}, {35, false, false}, {200, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(BallStock::RefillOnChoice(c.count), c.onChoice);
        EXPECT_EQ(BallStock::RefillBeforeShot(c.count), c.beforeShot);
    }
}

// The program's random stream is shared; each test leaves it as it found it.
class BallStockRandomTest : public ::testing::Test {
protected:
    void SetUp() override { saved_ = Random::state(); }
    void TearDown() override { Random::SetState(saved_); }

    Random::State saved_{};
};

TEST_F(BallStockRandomTest, AShotTakesTheBallAtOneDrawOfTheRandomStream) {
    // A seeded run repeats only while each ball costs exactly one draw of
    // [0, size): the same draws made by hand pick the same balls.
    Random::InitState(7);
    std::vector<int> expected;
    // The numbers equal their starting positions, but removal shifts the rest down: drawing index
    // 3 twice in a row takes 3 and then 4.
    std::vector<int> byHand(10);
    std::iota(byHand.begin(), byHand.end(), 0);
    while (!byHand.empty()) {
        const int index = Random::Range(0, static_cast<int>(byHand.size()));
        expected.push_back(byHand[static_cast<std::size_t>(index)]);
        byHand.erase(byHand.begin() + index);
    }
    // The value that follows ten draws marks the position in the stream. If TakeRandom drew more
    // or fewer numbers than one per ball, the same read after it would come out different.
    const float nextDraw = Random::value();

    Random::InitState(7);
    std::vector<int> stock(10);
    std::iota(stock.begin(), stock.end(), 0);
    std::vector<int> taken;
    while (!stock.empty()) taken.push_back(BallStock::TakeRandom(stock));
    EXPECT_EQ(taken, expected);
    EXPECT_EQ(Random::value(), nextDraw) << "no draw more, no draw less";
}

TEST_F(BallStockRandomTest, EveryBallLeavesTheStockOnceAndTheRestKeepTheirOrder) {
    Random::InitState(11);
    const std::vector<int> full = {10, 11, 12, 13, 14};
    std::vector<int> stock = full;
    std::vector<int> taken;
    while (!stock.empty()) {
        const int ball = BallStock::TakeRandom(stock);
        taken.push_back(ball);
        // The stock begins in rising order, so it stays sorted as long as removal closes the gap.
        // Filling the gap with the last ball would break this: taking 11 first would leave 10, 14,
        // 12, 13.
        EXPECT_TRUE(std::is_sorted(stock.begin(), stock.end()));
        EXPECT_EQ(std::count(stock.begin(), stock.end(), ball), 0);
    }
    std::sort(taken.begin(), taken.end());
    EXPECT_EQ(taken, full);
}

TEST_F(BallStockRandomTest, TheDrawsSpreadOverTheWholeStock) {
    Random::InitState(3);
    std::vector<int> hits(4, 0);
    for (int i = 0; i < 400; ++i) {
        // Refilled for each draw, so the ball's number is also the index drawn and can serve as
        // the index into the counts.
        std::vector<int> stock = {0, 1, 2, 3};
        ++hits[static_cast<std::size_t>(BallStock::TakeRandom(stock))];
    }
    // 400 draws over 4 balls average 100 each. The limit of 50 leaves wide room for chance, and
    // the fixed seed makes the result repeatable.
    for (int hit : hits) EXPECT_GT(hit, 50) << "each ball is as likely as another";
}

}  // namespace
