#pragma once

// The shape of a tween's progress over its duration. The in/out families are
// Robert Penner's easing equations.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

class Easing {
public:
    // Eased progress for linear progress t in 0..1. Every ease maps 0 to 0 and
    // 1 to 1; back and elastic eases overshoot in between.
    static float Evaluate(Ease ease, float t);

    // Penner's defaults: how far back eases pull past their ends, and the
    // period of the elastic wobble (half again as long for in-out).
    static constexpr float kBackOvershoot = 1.70158f;
    static constexpr float kElasticPeriod = 0.3f;
};
