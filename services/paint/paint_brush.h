#pragma once

#include "engine/math/color.h"
#include "engine/math/color32.h"

// How a painted spot mixes with what the surface already shows.
//   Alpha:   the colour is laid over the old one by its alpha times the
//            brush strength (an opaque colour covers fully at full strength).
//   Replace: every channel, alpha included, moves to the colour by the
//            strength alone, so a translucent colour can thin old paint out.
//   Coat:    the spot is part of an even coat (PaintCoat): a texel shows the
//            mean of the coat's colours weighted by their strengths, whatever
//            it showed before the coat began.
enum class PaintBlend { Alpha, Replace, Coat };

// The colour, size, hardness and blending of one painter's spots.
struct PaintBrush {
    engine::Color color = engine::Color::white();
    // World units: the sphere's radius, or the decal disc's.
    float radius = 0.1f;
    // 1 paints at full strength up to the edge; lower values keep full
    // strength only within that fraction of the radius and fade linearly to
    // nothing at the edge.
    float hardness = 1.0f;
    PaintBlend blend = PaintBlend::Alpha;

    // 0..1 at a distance from the centre; 0 outside the radius.
    float StrengthAt(float distance) const;
    // The texel after one spot of `strength` (already scaled by pressure);
    // a coat's spots are mixed by the coat instead.
    engine::Color32 Apply(engine::Color32 texel, float strength) const;
};
