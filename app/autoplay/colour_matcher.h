#pragma once

#include <vector>

#include "engine/math/color.h"

// Tells which wheel colour each region is tinted with. The mould shows a
// region's colour only as a faint tint of its plaster, so a tint is not
// near its colour; what the regions share is the plaster. Each region's
// departure from the regions' common tone points the way its colour departs
// from the common tone of the colours in use, and that is what is matched,
// over every way of giving each tint a wheel colour of its own.
class ColourMatcher {
public:
    // For every tint, the index of its colour among `colours`; -1 when there
    // are no colours.
    static std::vector<int> Match(const std::vector<engine::Color>& tints,
                                  const std::vector<engine::Color>& colours);
};
