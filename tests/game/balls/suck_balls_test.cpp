#include <gtest/gtest.h>

#include <algorithm>

#include "tests/game/balls/balls_fixture.h"

using namespace engine;
using namespace game;

namespace balls_test {
namespace {

using SuckBallsTest = BallsTest;

bool InStock(const GameManager& controller, const BallHelper* ball) {
    const auto& stock = controller._SelectedAreaBallList;
    return std::any_of(stock.begin(), stock.end(),
                       [ball](const Ref<Transform>& s) { return s.get() == ball->transform(); });
}

// A sucked ball goes back to its pool, and into the stock when it has the
// stock's colour; a ball already in the stock is left alone.
TEST_F(SuckBallsTest, ASuckedBallJoinsAStockOfItsColourAndGoesBackToItsPool) {
    struct Case {
        const char* name;
        bool stockEmpty;
        Color colour;
        bool joins;
    };
    const Case cases[] = {
        {"same colour as the stock", false, kRed, true},
        {"another colour", false, kGreen, false},
        {"no stock", true, kRed, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        controller_->_SelectedAreaBallList.clear();
        BallHelper* stocked = SpawnBall(kRed, Vector3(2.0f, BallTemplate::kRadius, 0.0f));
        if (!c.stockEmpty) controller_->_SelectedAreaBallList.emplace_back(stocked->transform());
        BallHelper* sucked = SpawnBall(c.colour, Vector3(0.0f, BallTemplate::kRadius, 0.0f));
        controller_->SuckBalls(sucked->transform());
        EXPECT_EQ(InStock(*controller_, sucked), c.joins);
        EXPECT_FALSE(pool_->IsSpawned(sucked->gameObject()));
    }
    controller_->_SelectedAreaBallList.clear();
    BallHelper* stocked = SpawnBall(kRed, Vector3(2.0f, BallTemplate::kRadius, 0.0f));
    controller_->_SelectedAreaBallList.emplace_back(stocked->transform());
    controller_->SuckBalls(stocked->transform());
    EXPECT_EQ(controller_->_SelectedAreaBallList.size(), 1u);
    EXPECT_TRUE(pool_->IsSpawned(stocked->gameObject()));
}

}  // namespace
}  // namespace balls_test
