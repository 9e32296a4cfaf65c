#include "engine/math/vector2.h"

namespace engine {

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
    const Vector2 toTarget = target - current;
    const float sqrDistance = toTarget.sqrMagnitude();
    const bool reachable =
        maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta;
    if (sqrDistance == 0.0f || reachable) return target;
    return current + toTarget / std::sqrt(sqrDistance) * maxDistanceDelta;
}

Vector2 Vector2::ClampMagnitude(Vector2 v, float maxLength) {
    if (v.sqrMagnitude() <= maxLength * maxLength) return v;
    return v.normalized() * maxLength;
}

float Vector2::Angle(Vector2 from, Vector2 to) {
    const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < 1e-15f) return 0.0f;
    const float cosine = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * Mathf::Rad2Deg;
}

}  // namespace engine
