#pragma once

#include "services/paint/painter.h"

// Paints a round spot projected onto the surface: a disc of the radius
// centred on the spot, across the projection direction (the point's rotation
// looks along it, into the surface). Only surfaces facing the projector take
// paint, and only within one radius in front of or behind the spot, so a thin
// wall is not painted through.
class PaintDecal : public Painter {
public:
    bool PaintOn(PaintableTexture& target, const PaintPoint& point) const override;
};
