#include "engine/math/plane.h"

namespace engine {

Plane::Plane(Vector3 normal, Vector3 pointOnPlane)
    : normal(normal.normalized()), distance(-Vector3::Dot(this->normal, pointOnPlane)) {}

Plane::Plane(Vector3 a, Vector3 b, Vector3 c)
    : normal(Vector3::Cross(b - a, c - a).normalized()), distance(-Vector3::Dot(normal, a)) {}

bool Plane::Raycast(const Ray& ray, float& enter) const {
    const float approach = Vector3::Dot(ray.direction, normal);
    if (Mathf::Approximately(approach, 0.0f)) {
        enter = 0.0f;
        return false;
    }
    enter = -GetDistanceToPoint(ray.origin) / approach;
    return enter > 0.0f;
}

}  // namespace engine
