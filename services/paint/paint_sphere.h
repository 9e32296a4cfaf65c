#pragma once

#include "services/paint/painter.h"

// Paints the surface within a sphere around the spot: every texel whose point
// on the mesh lies within the radius, whichever triangle or uv island it is
// on, so a spot over an edge or a seam covers both sides.
class PaintSphere : public Painter {
public:
    bool PaintOn(PaintableTexture& target, const PaintPoint& point) const override;
};
