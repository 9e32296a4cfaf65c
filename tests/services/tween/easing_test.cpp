#include <gtest/gtest.h>

#include <cmath>

#include "services/tween/easing.h"

namespace {

struct EaseCase {
    Ease ease;
    float t;
    float expected;  // worked out by hand from the equation of the ease
};

TEST(Easing, MatchesTheEquationsAtChosenPoints) {
    const float halfRootTwo = std::sqrt(2.0f) / 2.0f;
    const float rootThreeQuarters = std::sqrt(0.75f);
    const std::vector<EaseCase> cases = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InSine, 0.5f, 1.0f - halfRootTwo},
        {Ease::OutSine, 0.5f, halfRootTwo},
        {Ease::InOutSine, 0.25f, 0.5f * (1.0f - halfRootTwo)},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::OutQuad, 0.2f, 0.36f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InOutCubic, 0.75f, 0.9375f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InOutQuart, 0.25f, 0.03125f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InOutQuint, 0.75f, 0.984375f},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InOutExpo, 0.25f, 0.015625f},
        {Ease::InCirc, 0.5f, 1.0f - rootThreeQuarters},
        {Ease::OutCirc, 0.5f, rootThreeQuarters},
        {Ease::InOutCirc, 0.75f, 0.5f + 0.5f * rootThreeQuarters},
        // t^2 ((s + 1) t - s) with s = 1.70158
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},
        // s = 1.70158 * 1.525: 0.5 (0.25 (3.5949095 * 0.5 - 2.5949095))
        {Ease::InOutBack, 0.25f, -0.0996818f},
        // 2^-5 sin((0.5 - 0.075) 2 pi / 0.3) + 1, the sine being sin(5 pi / 6)
        {Ease::OutElastic, 0.5f, 1.015625f},
        {Ease::InElastic, 0.5f, -0.015625f},
        // 7.5625 (0.5 - 1.5 / 2.75)^2 + 0.75
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::OutBounce, 0.2f, 0.3025f},
        {Ease::InOutBounce, 0.25f, 0.5f * (1.0f - 0.765625f)},
    };
    for (const EaseCase& c : cases) {
        EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.expected, 1e-5f)
            << "ease " << static_cast<int>(c.ease) << " at t = " << c.t;
    }
}

TEST(Easing, EveryEaseRunsFromZeroToOneAndClampsItsInput) {
    for (int i = static_cast<int>(Ease::Linear); i <= static_cast<int>(Ease::InOutBounce); ++i) {
        const Ease ease = static_cast<Ease>(i);
        EXPECT_NEAR(Easing::Evaluate(ease, 0.0f), 0.0f, 1e-6f) << "ease " << i;
        EXPECT_NEAR(Easing::Evaluate(ease, 1.0f), 1.0f, 1e-6f) << "ease " << i;
        EXPECT_NEAR(Easing::Evaluate(ease, -2.0f), 0.0f, 1e-6f) << "ease " << i;
        EXPECT_NEAR(Easing::Evaluate(ease, 3.0f), 1.0f, 1e-6f) << "ease " << i;
        // In-out eases meet at half height halfway.
        if ((i - static_cast<int>(Ease::InSine)) % 3 == 2) {
            EXPECT_NEAR(Easing::Evaluate(ease, 0.5f), 0.5f, 1e-5f) << "ease " << i;
        }
    }
}

}  // namespace
