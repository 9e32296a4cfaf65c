#pragma once

#include "engine/core/routine.h"

// The scripted player's visit to the fill-item shop: it presses the Shapes
// button it sees on the level screen, waits for the shop's card to come to
// rest, taps the tile it was asked for and waits for the shop to close (a
// chosen shape closes it). A tile the shop does not have is one line on
// stderr and `missing`; the shop is then closed with its close button.
class ShapePicker {
public:
    static constexpr const char* kShapesLabel = "Shapes";

    // `entry` counts the tiles as they read, from 0.
    static engine::Routine Pick(int entry, bool& missing);
};
