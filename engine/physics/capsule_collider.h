#pragma once

#include "engine/physics/collider.h"

namespace engine {

// A capsule around `center` along one local axis; `height` includes both caps
// and is never less than twice the radius.
class CapsuleCollider : public Collider {
public:
    Vector3 center() const { return center_; }
    void SetCenter(const Vector3& center);
    float radius() const { return radius_; }
    void SetRadius(float radius);
    float height() const { return height_; }
    void SetHeight(float height);
    // 0 = X, 1 = Y, 2 = Z; anything else is refused with a log line.
    int direction() const { return direction_; }
    void SetDirection(int direction);

    ColliderGeometry geometry() const override;

private:
    Vector3 center_;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace engine
