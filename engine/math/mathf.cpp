#include "engine/math/mathf.h"

#include <algorithm>

namespace engine {

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                        float maxSpeed, float deltaTime) {
    smoothTime = Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    // Cheap polynomial stand-in for exp(-omega * deltaTime).
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

    const float maxChange = maxSpeed * smoothTime;
    const float change = Clamp(current - target, -maxChange, maxChange);
    const float reachableTarget = current - change;

    const float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    float output = reachableTarget + (change + temp) * decay;

    const bool movingUp = target - current > 0.0f;
    if (movingUp == (output > target)) {
        output = target;
        currentVelocity = 0.0f;
    }
    return output;
}

float Mathf::Round(float f) {
    if (!std::isfinite(f)) return f;
    const float below = std::floor(f);
    const float fraction = f - below;
    if (fraction < 0.5f) return below;
    if (fraction > 0.5f) return below + 1.0f;
    const bool belowIsEven = std::fmod(below, 2.0f) == 0.0f;
    return belowIsEven ? below : below + 1.0f;
}

float Mathf::Min(std::initializer_list<float> values) {
    return values.size() == 0 ? 0.0f : std::min(values);
}
float Mathf::Max(std::initializer_list<float> values) {
    return values.size() == 0 ? 0.0f : std::max(values);
}
int Mathf::Min(std::initializer_list<int> values) {
    return values.size() == 0 ? 0 : std::min(values);
}
int Mathf::Max(std::initializer_list<int> values) {
    return values.size() == 0 ? 0 : std::max(values);
}

}  // namespace engine
