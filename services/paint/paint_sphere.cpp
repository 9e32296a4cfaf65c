#include "services/paint/paint_sphere.h"

#include "services/paint/paint_shape.h"
#include "services/paint/paintable_texture.h"

using namespace engine;

namespace {

class SphereShape : public PaintShape {
public:
    SphereShape(const PaintBrush& brush, Vector3 centre) : brush_(brush), centre_(centre) {}

    Bounds reach() const override {
        return Bounds(centre_, Vector3::one() * (2.0f * brush_.radius));
    }
    float StrengthAt(const Vector3& world, const Vector3& /*normal*/) const override {
        return brush_.StrengthAt(Vector3::Distance(world, centre_));
    }

private:
    const PaintBrush& brush_;
    Vector3 centre_;
};

}  // namespace

bool PaintSphere::PaintOn(PaintableTexture& target, const PaintPoint& point) const {
    const PaintBrush spot = brush();
    return target.Paint(SphereShape(spot, point.position), spot, point);
}
