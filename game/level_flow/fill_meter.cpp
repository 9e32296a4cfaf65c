/*
 * Sums the areas' counts into three totals and derives percentages from those, so a large area
 * weighs more than a small one.
 */
#include "game/level_flow/fill_meter.h"

#include <algorithm>

namespace game {

void FillMeter::Add(long capacity, long balls, long correct) {
    capacity_ += capacity;
    balls_ += balls;
    correct_ += correct;
}

long FillMeter::PercentOf(long count) const {
    // Integer division rounds down: 2 of 3 gives 66.
    return capacity_ > 0 ? std::clamp(count * 100 / capacity_, 0L, 100L) : 0L;
}

long FillMeter::FillPercent() const { return PercentOf(std::min(balls_, capacity_)); }

long FillMeter::CorrectnessPercent(bool freePlay) const {
    return freePlay ? FillPercent() : PercentOf(correct_);
}

float FillMeter::Share(long part, long all) {
    return all > 0 ? static_cast<float>(part) / static_cast<float>(all) : 0.0f;
}

}  // namespace game
