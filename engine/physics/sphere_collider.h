#pragma once

#include "engine/physics/collider.h"

namespace engine {

// A ball around `center`; the radius grows with the largest axis of the
// transform's scale.
class SphereCollider : public Collider {
public:
    Vector3 center() const { return center_; }
    void SetCenter(const Vector3& center);
    float radius() const { return radius_; }
    // Negative radii are refused with a log line.
    void SetRadius(float radius);

    ColliderGeometry geometry() const override;

private:
    Vector3 center_;
    float radius_ = 0.5f;
};

}  // namespace engine
