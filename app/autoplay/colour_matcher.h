#pragma once

#include <vector>

#include "engine/math/color.h"

// Tells which wheel colour each region is tinted with. The mould shows a
// region's colour only as a faint tint of its plaster, so a tint is not
// near its colour; what the regions share is the plaster. Each region's
// departure from the regions' common tone points the way its colour departs
// from the common tone of the colours in use, and that is what is matched,
// giving each tint a wheel colour of its own. Trying every way of doing so
// takes colours! tries (minutes at ten colours), so the match is found by
// cheapest assignments instead: the tints' differences from one tint point
// the way their colours' differences from its colour do, which gives an
// assignment for each colour that tint may have; each is chosen again
// around the common tone of its own colours until it settles, and the best
// is improved a trade at a time against the whole misfit.
class ColourMatcher {
public:
    // For every tint, the index of its colour among `colours`; -1 when there
    // are no colours.
    static std::vector<int> Match(const std::vector<engine::Color>& tints,
                                  const std::vector<engine::Color>& colours);
};
