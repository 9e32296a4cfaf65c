#pragma once

#include "engine/core/mono_behaviour.h"
#include "engine/math/color.h"
#include "services/paint/paint_brush.h"
#include "services/paint/paint_point.h"

namespace engine {
struct RaycastHit;
}
class PaintableTexture;
// What the sphere and decal painters share: the brush they paint with and
// the two ways to ask for a spot. The colour is read at each spot, so a
// caller may change it between spots.
class Painter : public engine::MonoBehaviour {
public:
    engine::Color color = engine::Color::white();
    // World units.
    float radius = 0.1f;
    // See PaintBrush::hardness.
    float hardness = 1.0f;
    PaintBlend blend = PaintBlend::Alpha;

    PaintBrush brush() const { return {color, radius, hardness, blend}; }

    // A spot at a world point on every enabled paintable texture it reaches.
    // True when some texel changed.
    bool PaintAt(const PaintPoint& point);
    // A spot at a ray hit, on the hit object's paintable texture only; the
    // hit point is the centre, the point gives rotation, preview, priority,
    // pressure and owner. False when the hit object has no paintable texture.
    bool PaintAt(const engine::RaycastHit& hit, const PaintPoint& point);

    // One spot on one texture.
    virtual bool PaintOn(PaintableTexture& target, const PaintPoint& point) const = 0;
};
