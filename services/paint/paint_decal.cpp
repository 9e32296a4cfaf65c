#include "services/paint/paint_decal.h"

#include <cmath>

#include "services/paint/paint_shape.h"
#include "services/paint/paintable_texture.h"

using namespace engine;

namespace {

class DecalShape : public PaintShape {
public:
    DecalShape(const PaintBrush& brush, Vector3 centre, Vector3 direction)
        : brush_(brush), centre_(centre), direction_(direction.normalized()) {}

    Bounds reach() const override {
        return Bounds(centre_, Vector3::one() * (2.0f * brush_.radius));
    }
    float StrengthAt(const Vector3& world, const Vector3& normal) const override {
        if (Vector3::Dot(normal, direction_) >= 0.0f) return 0.0f;
        const Vector3 offset = world - centre_;
        const float along = Vector3::Dot(offset, direction_);
        if (std::abs(along) > brush_.radius) return 0.0f;
        return brush_.StrengthAt((offset - direction_ * along).magnitude());
    }

private:
    const PaintBrush& brush_;
    Vector3 centre_;
    Vector3 direction_;
};

}  // namespace

bool PaintDecal::PaintOn(PaintableTexture& target, const PaintPoint& point) const {
    const PaintBrush spot = brush();
    const DecalShape shape(spot, point.position, point.rotation * Vector3::forward());
    return target.Paint(shape, spot, point);
}
