#include "engine/math/vector4.h"

namespace engine {

Vector4 Vector4::MoveTowards(Vector4 current, Vector4 target, float maxDistanceDelta) {
    const Vector4 toTarget = target - current;
    const float sqrDistance = toTarget.sqrMagnitude();
    const bool reachable =
        maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta;
    if (sqrDistance == 0.0f || reachable) return target;
    return current + toTarget / std::sqrt(sqrDistance) * maxDistanceDelta;
}

}  // namespace engine
