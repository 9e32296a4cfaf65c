/*
 * Compares a ball count with two fixed thresholds to decide whether a top-up is due.
 */
#include "game/level_flow/ball_stock.h"

namespace game {

namespace {

constexpr std::size_t kMinStockOnChoice = 35;
constexpr std::size_t kMinStockBeforeShot = 24;

}  // namespace

bool BallStock::RefillOnChoice(std::size_t count) { return count < kMinStockOnChoice; }

bool BallStock::RefillBeforeShot(std::size_t count) {
    // Counts of 1 to 24 refill; 0 and 25 do not.
    return count > 0 && count <= kMinStockBeforeShot;
}

}  // namespace game
