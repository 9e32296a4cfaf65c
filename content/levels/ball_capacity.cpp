#include "content/levels/ball_capacity.h"

#include <algorithm>
#include <cmath>

int BallCapacity::Of(float freeArea, float wallLength, float roomiest, float ballRadius) {
    if (roomiest < 2.0f * ballRadius || ballRadius <= 0.0f) return 0;
    const float usable = std::max(0.0f, freeArea - kWallLoss * ballRadius * wallLength);
    const float disc = 3.14159265f * ballRadius * ballRadius;
    // A cell with room for a ball holds at least that one.
    return std::max(1, static_cast<int>(std::floor(kCoverage * usable / disc)));
}
