#include "services/tween/easing.h"

#include <cmath>

#include "engine/math/mathf.h"

using namespace engine;

namespace {

constexpr float kHalfPi = Mathf::PI * 0.5f;
constexpr float kTwoPi = Mathf::PI * 2.0f;

float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float InElastic(float t, float period) {
    if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
    const float shift = period / 4.0f;
    const float u = t - 1.0f;
    return -(std::pow(2.0f, 10.0f * u) * std::sin((u - shift) * kTwoPi / period));
}

float OutElastic(float t, float period) {
    if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
    const float shift = period / 4.0f;
    return std::pow(2.0f, -10.0f * t) * std::sin((t - shift) * kTwoPi / period) + 1.0f;
}

float InBack(float t, float s) { return t * t * ((s + 1.0f) * t - s); }

float OutBack(float t, float s) {
    const float u = t - 1.0f;
    return u * u * ((s + 1.0f) * u + s) + 1.0f;
}

// The in-out form of any ease: the in half, then the out half, each squeezed
// into half the time and half the height.
template <class In, class Out>
float InOut(float t, In in, Out out) {
    return t < 0.5f ? 0.5f * in(2.0f * t) : 0.5f + 0.5f * out(2.0f * t - 1.0f);
}

float Power(float t, int exponent) {
    float result = 1.0f;
    for (int i = 0; i < exponent; ++i) result *= t;
    return result;
}

enum class Form { In, Out, InOut };

// The quad, cubic, quart and quint families: t to a power.
float Polynomial(float t, int exponent, Form form) {
    auto in = [exponent](float u) { return Power(u, exponent); };
    auto out = [exponent](float u) { return 1.0f - Power(1.0f - u, exponent); };
    switch (form) {
        case Form::In:
            return in(t);
        case Form::Out:
            return out(t);
        case Form::InOut:
            break;
    }
    return InOut(t, in, out);
}

float InSine(float t) { return 1.0f - std::cos(t * kHalfPi); }
float OutSine(float t) { return std::sin(t * kHalfPi); }
float InExpo(float t) { return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f)); }
float OutExpo(float t) { return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t); }
float InCirc(float t) { return 1.0f - std::sqrt(1.0f - t * t); }
float OutCirc(float t) { return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f)); }
float InBounce(float t) { return 1.0f - OutBounce(1.0f - t); }

}  // namespace

float Easing::Evaluate(Ease ease, float t) {
    t = Mathf::Clamp01(t);
    constexpr float back = kBackOvershoot;
    constexpr float backInOut = kBackOvershoot * 1.525f;
    constexpr float elasticInOut = kElasticPeriod * 1.5f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return InSine(t);
        case Ease::OutSine:
            return OutSine(t);
        case Ease::InOutSine:
            return InOut(t, InSine, OutSine);
        case Ease::InQuad:
            return Polynomial(t, 2, Form::In);
        case Ease::OutQuad:
            return Polynomial(t, 2, Form::Out);
        case Ease::InOutQuad:
            return Polynomial(t, 2, Form::InOut);
        case Ease::InCubic:
            return Polynomial(t, 3, Form::In);
        case Ease::OutCubic:
            return Polynomial(t, 3, Form::Out);
        case Ease::InOutCubic:
            return Polynomial(t, 3, Form::InOut);
        case Ease::InQuart:
            return Polynomial(t, 4, Form::In);
        case Ease::OutQuart:
            return Polynomial(t, 4, Form::Out);
        case Ease::InOutQuart:
            return Polynomial(t, 4, Form::InOut);
        case Ease::InQuint:
            return Polynomial(t, 5, Form::In);
        case Ease::OutQuint:
            return Polynomial(t, 5, Form::Out);
        case Ease::InOutQuint:
            return Polynomial(t, 5, Form::InOut);
        case Ease::InExpo:
            return InExpo(t);
        case Ease::OutExpo:
            return OutExpo(t);
        case Ease::InOutExpo:
            return InOut(t, InExpo, OutExpo);
        case Ease::InCirc:
            return InCirc(t);
        case Ease::OutCirc:
            return OutCirc(t);
        case Ease::InOutCirc:
            return InOut(t, InCirc, OutCirc);
        case Ease::InBack:
            return InBack(t, back);
        case Ease::OutBack:
            return OutBack(t, back);
        case Ease::InOutBack:
            return InOut(
                t, [](float u) { return InBack(u, backInOut); },
                [](float u) { return OutBack(u, backInOut); });
        case Ease::InElastic:
            return InElastic(t, kElasticPeriod);
        case Ease::OutElastic:
            return OutElastic(t, kElasticPeriod);
        case Ease::InOutElastic:
            return InOut(
                t, [](float u) { return InElastic(u, elasticInOut); },
                [](float u) { return OutElastic(u, elasticInOut); });
        case Ease::InBounce:
            return InBounce(t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return InOut(t, InBounce, OutBounce);
    }
    return t;
}
