#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "engine/core/random.h"

namespace game {

// The rules of the stock of balls of the chosen colour: when it is topped
// up, by how many, and which ball a shot takes. Spawning the balls and
// painting them is the level controller's; this holds only the counts.
class BallStock {
public:
    // A refill spawns this many balls.
    static constexpr int kRefillBalls = 50;
    // Each shot fires this many balls, fewer when the stock runs out.
    static constexpr int kBallsPerShot = 2;

    // Choosing a colour tops the stock up when it holds fewer than 35
    // balls, so a choice always starts with enough to pour for a while.
    static bool RefillOnChoice(std::size_t count);
    // A shot first tops up a stock of 24 balls or fewer. An empty stock is
    // not topped up: it fires nothing.
    static bool RefillBeforeShot(std::size_t count);

    // Takes the entry a shot fires out of the stock, chosen uniformly at
    // random with the program's random stream (one draw, so seeded runs
    // repeat). The stock must not be empty.
    template <class Ball>
    static Ball TakeRandom(std::vector<Ball>& stock) {
        const int index = engine::Random::Range(0, static_cast<int>(stock.size()));
        Ball ball = std::move(stock[static_cast<std::size_t>(index)]);
        stock.erase(stock.begin() + index);
        return ball;
    }
};

}  // namespace game
