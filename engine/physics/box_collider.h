#pragma once

#include "engine/physics/collider.h"

namespace engine {

// A box of `size` around `center`, turned and scaled with its transform.
class BoxCollider : public Collider {
public:
    Vector3 center() const { return center_; }
    void SetCenter(const Vector3& center);
    Vector3 size() const { return size_; }
    // Negative sizes are refused with a log line.
    void SetSize(const Vector3& size);

    ColliderGeometry geometry() const override;

private:
    Vector3 center_;
    Vector3 size_ = Vector3::one();
};

}  // namespace engine
