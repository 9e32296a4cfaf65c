#pragma once

namespace game {

// What the areas of a level hold, summed up: the fill and correctness the
// cup and the progress bar show while pouring. Counts go in area by area;
// whole percentages come out, so every screen shows the same numbers.
class FillMeter {
public:
    // One area: its capacity, the balls it counted and those of its colour.
    void Add(long capacity, long balls, long correct);

    long capacity() const { return capacity_; }
    // The share of the capacity filled, 0..100, rounded down; balls beyond
    // the capacity fill nothing more. 0 for a level without capacity.
    long FillPercent() const;
    // The share of the capacity filled with balls of the right colour; in
    // free play there is no right colour, and it follows the fill.
    long CorrectnessPercent(bool freePlay) const;
    // `part` of the capacity as a share of `all`, 0 when there is none.
    static float Share(long part, long all);

private:
    long PercentOf(long count) const;

    long capacity_ = 0;
    long balls_ = 0;
    long correct_ = 0;
};

}  // namespace game
