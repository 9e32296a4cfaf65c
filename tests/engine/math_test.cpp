#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "engine/math/bounds.h"
#include "engine/math/color.h"
#include "engine/math/color32.h"
#include "engine/math/mathf.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/plane.h"
#include "engine/math/quaternion.h"
#include "engine/math/ray.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/math/vector4.h"

using namespace engine;

namespace {

std::string Describe(Vector3 v) {
    std::ostringstream out;
    out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return out.str();
}

std::string Describe(Vector4 v) {
    std::ostringstream out;
    out << "(" << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ")";
    return out.str();
}

testing::AssertionResult Near(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    if (Vector3::Distance(actual, expected) <= tolerance) return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << Describe(actual) << " is not within " << tolerance << " of " << Describe(expected);
}

testing::AssertionResult Near(const Matrix4x4& actual, const Matrix4x4& expected,
                              float tolerance = 1e-4f) {
    for (int column = 0; column < 4; ++column) {
        const Vector4 a = actual.GetColumn(column);
        const Vector4 e = expected.GetColumn(column);
        if (Vector4::Distance(a, e) > tolerance) {
            return testing::AssertionFailure()
                   << "column " << column << " is " << Describe(a) << ", expected " << Describe(e);
        }
    }
    return testing::AssertionSuccess();
}

// Same rotation regardless of the sign the quaternion happens to carry.
testing::AssertionResult SameRotation(const Quaternion& actual, const Quaternion& expected,
                                      float toleranceDegrees = 0.05f) {
    const float angle = Quaternion::Angle(actual, expected);
    if (angle <= toleranceDegrees) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "rotations differ by " << angle << " degrees";
}

testing::AssertionResult SameAngles(Vector3 actual, Vector3 expected) {
    for (int axis = 0; axis < 3; ++axis) {
        if (std::fabs(Mathf::DeltaAngle(actual[axis], expected[axis])) > 0.05f) {
            return testing::AssertionFailure()
                   << "angles " << Describe(actual) << ", expected " << Describe(expected);
        }
    }
    return testing::AssertionSuccess();
}

}  // namespace

// ---------------------------------------------------------------- Mathf

TEST(Mathf, RoundsHalvesToEven) {
    struct Case {
        float input;
        float expected;
    };
    const std::vector<Case> cases = {
        {2.5f, 2.0f},
        {3.5f, 4.0f},
        {-2.5f, -2.0f},
        {-3.5f, -4.0f},
        {0.5f, 0.0f},
        {1.5f, 2.0f},
        {-0.5f, 0.0f},
        {2.49f, 2.0f},
        {2.51f, 3.0f},
        {-2.51f, -3.0f},
        {4194304.5f, 4194304.0f},
        {7.0f, 7.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(Mathf::Round(c.input), c.expected);
        EXPECT_EQ(Mathf::RoundToInt(c.input), static_cast<int>(c.expected));
    }
}

TEST(Mathf, FloorAndCeilToIntGoTowardsInfinities) {
    EXPECT_EQ(Mathf::FloorToInt(-1.5f), -2);
    EXPECT_EQ(Mathf::CeilToInt(-1.5f), -1);
    EXPECT_EQ(Mathf::FloorToInt(1.5f), 1);
    EXPECT_EQ(Mathf::CeilToInt(1.2f), 2);
}

TEST(Mathf, ApproximatelyScalesWithMagnitudeAndHasAFloorAtZero) {
    struct Case {
        float a;
        float b;
        bool expected;
    };
    const std::vector<Case> cases = {
        {1.0f, 1.0f + 1e-7f, true}, {1.0f, 1.00001f, false}, {0.0f, 0.0f, true},
        {0.0f, 5e-38f, true},       {0.0f, 1e-37f, false},   {1e6f, 1e6f + 0.5f, true},
        {1e6f, 1e6f + 2.0f, false}, {-1.0f, 1.0f, false},    {-3.0f, -3.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " vs " << c.b);
        EXPECT_EQ(Mathf::Approximately(c.a, c.b), c.expected);
        EXPECT_EQ(Mathf::Approximately(c.b, c.a), c.expected);
    }
}

TEST(Mathf, AnglesTakeTheShortWayRound) {
    struct Case {
        float current;
        float target;
        float delta;
    };
    const std::vector<Case> cases = {
        {10.0f, 350.0f, -20.0f}, {350.0f, 10.0f, 20.0f}, {0.0f, 180.0f, 180.0f},
        {0.0f, 540.0f, 180.0f},  {-720.0f, 5.0f, 5.0f},  {90.0f, -90.0f, 180.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.current << " -> " << c.target);
        EXPECT_NEAR(Mathf::DeltaAngle(c.current, c.target), c.delta, 1e-4f);
        EXPECT_NEAR(Mathf::LerpAngle(c.current, c.target, 1.0f), c.current + c.delta, 1e-4f);
    }
    EXPECT_NEAR(Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f, 1e-4f);
}

TEST(Mathf, RepeatAndPingPongWrapNegativeAndLargeTime) {
    EXPECT_NEAR(Mathf::Repeat(-1.0f, 3.0f), 2.0f, 1e-6f);
    EXPECT_NEAR(Mathf::Repeat(7.5f, 3.0f), 1.5f, 1e-6f);
    EXPECT_NEAR(Mathf::PingPong(4.0f, 3.0f), 2.0f, 1e-6f);
    EXPECT_NEAR(Mathf::PingPong(7.0f, 3.0f), 1.0f, 1e-6f);
    EXPECT_NEAR(Mathf::PingPong(-1.0f, 3.0f), 1.0f, 1e-6f);
}

TEST(Mathf, InterpolationClampsAndHandlesEmptyRanges) {
    EXPECT_EQ(Mathf::Lerp(2.0f, 4.0f, 1.5f), 4.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(2.0f, 4.0f, 1.5f), 5.0f);
    EXPECT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 3.0f), 0.5f);
    EXPECT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 9.0f), 1.0f);
    EXPECT_EQ(Mathf::InverseLerp(2.0f, 2.0f, 2.0f), 0.0f);
    EXPECT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 0.5f), 5.0f);
    EXPECT_NEAR(Mathf::SmoothStep(0.0f, 10.0f, 0.25f), 1.5625f, 1e-5f);
    EXPECT_EQ(Mathf::MoveTowards(0.0f, 1.0f, 5.0f), 1.0f);
    EXPECT_EQ(Mathf::MoveTowards(0.0f, -10.0f, 2.0f), -2.0f);
}

TEST(Mathf, SignTreatsZeroAsPositiveAndMinMaxOfNothingIsZero) {
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.1f), -1.0f);
    EXPECT_EQ(Mathf::Min({3.0f, -1.0f, 2.0f}), -1.0f);
    EXPECT_EQ(Mathf::Max({3, -1, 7}), 7);
    EXPECT_EQ(Mathf::Min(std::initializer_list<float>{}), 0.0f);
    EXPECT_EQ(Mathf::Max(std::initializer_list<int>{}), 0);
}

TEST(Mathf, SmoothDampSettlesOnTargetWithoutOvershoot) {
    float position = 0.0f;
    float velocity = 0.0f;
    for (int frame = 0; frame < 120; ++frame) {
        position =
            Mathf::SmoothDamp(position, 10.0f, velocity, 0.3f, Mathf::Infinity, 1.0f / 60.0f);
        ASSERT_LE(position, 10.0f) << "frame " << frame;
    }
    EXPECT_NEAR(position, 10.0f, 0.01f);
    EXPECT_NEAR(velocity, 0.0f, 0.1f);
}

TEST(Mathf, SmoothDampArrivingTooFastStopsDeadOnTarget) {
    float velocity = 200.0f;
    EXPECT_EQ(Mathf::SmoothDamp(9.0f, 10.0f, velocity, 0.3f, Mathf::Infinity, 1.0f / 60.0f), 10.0f);
    EXPECT_EQ(velocity, 0.0f);
}

TEST(Mathf, SmoothDampRespectsMaxSpeed) {
    float position = 0.0f;
    float velocity = 0.0f;
    for (int frame = 0; frame < 60; ++frame) {
        position = Mathf::SmoothDamp(position, 100.0f, velocity, 0.3f, 2.0f, 1.0f / 60.0f);
    }
    EXPECT_GT(position, 1.0f);
    EXPECT_LT(position, 2.1f);
}

// ---------------------------------------------------------------- Vectors

TEST(Vector3, CrossIsLeftHanded) {
    EXPECT_EQ(Vector3::Cross(Vector3::up(), Vector3::forward()), Vector3::right());
    EXPECT_EQ(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward());
    EXPECT_EQ(Vector3::Cross(Vector3::forward(), Vector3::right()), Vector3::up());
}

TEST(Vector3, EqualityToleratesFloatNoiseOnly) {
    const Vector3 v(1.0f, 2.0f, 3.0f);
    EXPECT_TRUE(v == v + Vector3(1e-6f, 0.0f, 0.0f));
    EXPECT_TRUE(v != v + Vector3(1e-4f, 0.0f, 0.0f));
}

TEST(Vector3, AngleIsUnsignedDegrees) {
    struct Case {
        Vector3 from;
        Vector3 to;
        float degrees;
    };
    const std::vector<Case> cases = {
        {Vector3::right(), Vector3::up(), 90.0f},
        {Vector3::right(), Vector3::left(), 180.0f},
        {Vector3::right(), Vector3(3.0f, 0.0f, 0.0f), 0.0f},
        {Vector3::right(), Vector3(1.0f, 1.0f, 0.0f), 45.0f},
        {Vector3::zero(), Vector3::up(), 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Describe(c.from) + " to " + Describe(c.to));
        EXPECT_NEAR(Vector3::Angle(c.from, c.to), c.degrees, 1e-3f);
        EXPECT_NEAR(Vector3::Angle(c.to, c.from), c.degrees, 1e-3f);
    }
    EXPECT_NEAR(Vector2::Angle(Vector2::up(), Vector2::left()), 90.0f, 1e-3f);
}

TEST(Vector3, MoveTowardsStepsWithoutOvershooting) {
    const Vector3 target(10.0f, 0.0f, 0.0f);
    EXPECT_EQ(Vector3::MoveTowards(Vector3::zero(), target, 3.0f), Vector3(3.0f, 0.0f, 0.0f));
    EXPECT_EQ(Vector3::MoveTowards(Vector3(9.0f, 0.0f, 0.0f), target, 3.0f), target);
    EXPECT_EQ(Vector3::MoveTowards(Vector3::zero(), target, -1.0f), Vector3(-1.0f, 0.0f, 0.0f));
    EXPECT_EQ(Vector2::MoveTowards(Vector2::zero(), Vector2(0.0f, 4.0f), 1.0f),
              Vector2(0.0f, 1.0f));
}

TEST(Vector3, LengthHelpers) {
    EXPECT_EQ(Vector3::ClampMagnitude(Vector3(0.0f, 30.0f, 40.0f), 5.0f),
              Vector3(0.0f, 3.0f, 4.0f));
    EXPECT_EQ(Vector3::ClampMagnitude(Vector3(0.0f, 3.0f, 0.0f), 5.0f), Vector3(0.0f, 3.0f, 0.0f));
    EXPECT_EQ(Vector3(0.0f, 3.0f, 4.0f).normalized(), Vector3(0.0f, 0.6f, 0.8f));
    EXPECT_EQ(Vector3(1e-6f, 0.0f, 0.0f).normalized(), Vector3::zero());
    Vector3 v(0.0f, 0.0f, -2.0f);
    v.Normalize();
    EXPECT_EQ(v, Vector3::back());
}

TEST(Vector3, ProjectionSplitsAlongAndAcrossANormal) {
    const Vector3 v(3.0f, 4.0f, 5.0f);
    const Vector3 normal(0.0f, 2.0f, 0.0f);
    EXPECT_EQ(Vector3::Project(v, normal), Vector3(0.0f, 4.0f, 0.0f));
    EXPECT_EQ(Vector3::ProjectOnPlane(v, normal), Vector3(3.0f, 0.0f, 5.0f));
    EXPECT_EQ(Vector3::Project(v, Vector3::zero()), Vector3::zero());
}

TEST(Vector3, LerpClampsButLerpUnclampedExtrapolates) {
    const Vector3 a(0.0f, 0.0f, 0.0f);
    const Vector3 b(2.0f, 4.0f, 6.0f);
    EXPECT_EQ(Vector3::Lerp(a, b, 0.5f), Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(Vector3::Lerp(a, b, 2.0f), b);
    EXPECT_EQ(Vector3::Lerp(a, b, -1.0f), a);
    EXPECT_EQ(Vector3::LerpUnclamped(a, b, 2.0f), b * 2.0f);
}

TEST(Vector3, IndexingReadsWritesAndRejectsBadIndices) {
    Vector3 v(1.0f, 2.0f, 3.0f);
    v[2] = 7.0f;
    EXPECT_EQ(v.z, 7.0f);
    const Vector3& constant = v;
    EXPECT_EQ(constant[1], 2.0f);
    // A bad index is a programming error: checked builds stop on it, release
    // builds read the nearest component.
#ifdef MARBLECAST_CHECKS
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(v[3], "Vector3 index");
    EXPECT_DEATH(constant[-1], "Vector3 index");
#else
    EXPECT_EQ(v[3], 7.0f);
    EXPECT_EQ(constant[-1], 1.0f);
#endif
}

TEST(Vector3, ConvertsToAndFromVector2) {
    EXPECT_EQ(Vector3(Vector2(1.0f, 2.0f)), Vector3(1.0f, 2.0f, 0.0f));
    EXPECT_EQ(Vector3(Vector2(1.0f, 2.0f), 3.0f), Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(Vector2(Vector3(1.0f, 2.0f, 3.0f)), Vector2(1.0f, 2.0f));
}

// ---------------------------------------------------------------- Quaternion

TEST(Quaternion, EulerAppliesRollThenPitchThenYaw) {
    struct Case {
        Vector3 euler;
        Vector3 input;
        Vector3 expected;
    };
    const std::vector<Case> cases = {
        {{90.0f, 0.0f, 0.0f}, Vector3::forward(), Vector3::down()},
        {{0.0f, 90.0f, 0.0f}, Vector3::forward(), Vector3::right()},
        {{0.0f, 0.0f, 90.0f}, Vector3::right(), Vector3::up()},
        // Pitch before yaw: right stays put under the pitch, then yaws to back.
        {{90.0f, 90.0f, 0.0f}, Vector3::right(), Vector3::back()},
        {{90.0f, 90.0f, 0.0f}, Vector3::forward(), Vector3::down()},
        // Roll before yaw: up rolls to left, then yaws to forward.
        {{0.0f, 90.0f, 90.0f}, Vector3::up(), Vector3::forward()},
        // Roll before pitch: right rolls to up, then pitches to forward.
        {{90.0f, 0.0f, 90.0f}, Vector3::right(), Vector3::forward()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("Euler" + Describe(c.euler) + " * " + Describe(c.input));
        EXPECT_TRUE(Near(Quaternion::Euler(c.euler) * c.input, c.expected));
    }
}

TEST(Quaternion, EulerAnglesRoundTripInZeroTo360) {
    struct Case {
        Vector3 euler;
        Vector3 expected;
    };
    const std::vector<Case> cases = {
        {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
        {{10.0f, 20.0f, 30.0f}, {10.0f, 20.0f, 30.0f}},
        {{-10.0f, -20.0f, -30.0f}, {350.0f, 340.0f, 330.0f}},
        {{300.0f, 45.0f, 120.0f}, {300.0f, 45.0f, 120.0f}},
        {{80.0f, 190.0f, 350.0f}, {80.0f, 190.0f, 350.0f}},
        {{0.0f, 720.0f + 15.0f, 0.0f}, {0.0f, 15.0f, 0.0f}},
        // Pitch past vertical comes back as the equivalent upright triple.
        {{120.0f, 0.0f, 0.0f}, {60.0f, 180.0f, 180.0f}},
        // Straight down or up: yaw and roll share an axis, so it is all yaw.
        {{90.0f, 30.0f, 0.0f}, {90.0f, 30.0f, 0.0f}},
        {{90.0f, 50.0f, 20.0f}, {90.0f, 30.0f, 0.0f}},
        {{270.0f, 0.0f, 40.0f}, {270.0f, 40.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("Euler" + Describe(c.euler));
        const Quaternion q = Quaternion::Euler(c.euler);
        const Vector3 angles = q.eulerAngles();
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GE(angles[axis], 0.0f);
            EXPECT_LT(angles[axis], 360.0f);
        }
        EXPECT_TRUE(SameAngles(angles, c.expected));
        EXPECT_TRUE(SameRotation(Quaternion::Euler(angles), q));
    }
    EXPECT_EQ(Quaternion::identity().eulerAngles(), Vector3::zero());
    // A full turn back reads as zero, not as a hair under 360.
    EXPECT_EQ(Quaternion::Euler(0.0f, -360.0f, 0.0f).eulerAngles(), Vector3::zero());
}

TEST(Quaternion, AngleAxisTurnsAboutTheAxis) {
    EXPECT_TRUE(
        Near(Quaternion::AngleAxis(90.0f, Vector3::up()) * Vector3::forward(), Vector3::right()));
    EXPECT_TRUE(Near(Quaternion::AngleAxis(90.0f, Vector3(0.0f, 5.0f, 0.0f)) * Vector3::forward(),
                     Vector3::right()));
    EXPECT_TRUE(
        Near(Quaternion::AngleAxis(-90.0f, Vector3::right()) * Vector3::forward(), Vector3::up()));
    EXPECT_EQ(Quaternion::AngleAxis(45.0f, Vector3::zero()), Quaternion::identity());
}

TEST(Quaternion, LookRotationFacesForwardWithUpAsRequested) {
    struct Case {
        Vector3 forward;
        Vector3 up;
    };
    const std::vector<Case> cases = {
        {Vector3::right(), Vector3::up()},
        {Vector3::back(), Vector3::up()},
        {Vector3(1.0f, 1.0f, 1.0f), Vector3::up()},
        {Vector3::forward(), Vector3(1.0f, 1.0f, 0.0f)},
        {Vector3(1.0f, -2.0f, 0.5f), Vector3::forward()},
        {Vector3(0.0f, -3.0f, 0.1f), Vector3::up()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("look " + Describe(c.forward) + " up " + Describe(c.up));
        const Quaternion q = Quaternion::LookRotation(c.forward, c.up);
        EXPECT_TRUE(Near(q * Vector3::forward(), c.forward.normalized()));
        const Vector3 expectedUp = Vector3::ProjectOnPlane(c.up, c.forward).normalized();
        EXPECT_TRUE(Near(q * Vector3::up(), expectedUp));
        EXPECT_NEAR(std::sqrt(Quaternion::Dot(q, q)), 1.0f, 1e-5f);
    }
}

TEST(Quaternion, LookRotationDegenerateInputs) {
    EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());
    // Up parallel to forward cannot fix the roll, but the look direction holds.
    EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::up()) * Vector3::forward(), Vector3::up()));
    EXPECT_TRUE(
        Near(Quaternion::LookRotation(Vector3::down()) * Vector3::forward(), Vector3::down()));
}

TEST(Quaternion, FromToRotationTurnsTheShortestWay) {
    struct Case {
        Vector3 from;
        Vector3 to;
    };
    const std::vector<Case> cases = {
        {Vector3::right(), Vector3::up()},
        {Vector3::forward(), Vector3(1.0f, 2.0f, 3.0f)},
        {Vector3(0.0f, 2.0f, 0.0f), Vector3::down()},
        {Vector3::right(), Vector3::left()},
        {Vector3::forward(), Vector3::back()},
        {Vector3(1.0f, 1.0f, 0.0f), Vector3(1.0f, 1.0f, 0.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Describe(c.from) + " to " + Describe(c.to));
        const Quaternion q = Quaternion::FromToRotation(c.from, c.to);
        EXPECT_TRUE(Near(q * c.from.normalized(), c.to.normalized()));
        EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), q), Vector3::Angle(c.from, c.to),
                    0.05f);
    }
}

TEST(Quaternion, InverseUndoesARotation) {
    const Quaternion q = Quaternion::Euler(30.0f, 70.0f, -20.0f);
    const Vector3 v(1.0f, 2.0f, 3.0f);
    EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * v), v));
    EXPECT_TRUE(SameRotation(q * Quaternion::Inverse(q), Quaternion::identity()));
}

TEST(Quaternion, ProductAppliesRightHandSideFirst) {
    const Quaternion yaw = Quaternion::AngleAxis(90.0f, Vector3::up());
    const Quaternion pitch = Quaternion::AngleAxis(90.0f, Vector3::right());
    const Vector3 v = Vector3::right();
    EXPECT_TRUE(Near((yaw * pitch) * v, yaw * (pitch * v)));
    EXPECT_TRUE(Near((yaw * pitch) * v, Vector3::back()));
}

TEST(Quaternion, AngleIgnoresSign) {
    const Quaternion q = Quaternion::AngleAxis(90.0f, Vector3::right());
    const Quaternion negated(-q.x, -q.y, -q.z, -q.w);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), q), 90.0f, 1e-3f);
    EXPECT_EQ(Quaternion::Angle(q, negated), 0.0f);
}

TEST(Quaternion, SlerpMovesAtConstantAngularSpeed) {
    const Quaternion start = Quaternion::identity();
    const Quaternion end = Quaternion::AngleAxis(170.0f, Vector3::up());
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(start, end, 0.0f), start));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(start, end, 1.0f), end));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(start, end, 0.5f),
                             Quaternion::AngleAxis(85.0f, Vector3::up())));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(start, end, 0.25f),
                             Quaternion::AngleAxis(42.5f, Vector3::up())));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(start, end, 3.0f), end));
    EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(start, end, -0.5f),
                             Quaternion::AngleAxis(-85.0f, Vector3::up())));
}

TEST(Quaternion, SlerpAndLerpTakeTheShortPath) {
    const Quaternion a = Quaternion::AngleAxis(10.0f, Vector3::up());
    const Quaternion b = Quaternion::AngleAxis(350.0f, Vector3::up());
    const Quaternion halfwaySlerp = Quaternion::Slerp(a, b, 0.5f);
    const Quaternion halfwayLerp = Quaternion::Lerp(a, b, 0.5f);
    EXPECT_TRUE(SameRotation(halfwaySlerp, Quaternion::identity()));
    EXPECT_TRUE(SameRotation(halfwayLerp, Quaternion::identity()));
    EXPECT_NEAR(Quaternion::Dot(halfwayLerp, halfwayLerp), 1.0f, 1e-5f);
}

TEST(Quaternion, LerpIsNormalisedAndClamped) {
    const Quaternion a = Quaternion::identity();
    const Quaternion b = Quaternion::AngleAxis(90.0f, Vector3::forward());
    const Quaternion halfway = Quaternion::Lerp(a, b, 0.5f);
    EXPECT_NEAR(Quaternion::Dot(halfway, halfway), 1.0f, 1e-5f);
    EXPECT_TRUE(SameRotation(halfway, Quaternion::AngleAxis(45.0f, Vector3::forward())));
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, b, 2.0f), b));
}

TEST(Quaternion, RotateTowardsStopsAtTheTarget) {
    const Quaternion from = Quaternion::identity();
    const Quaternion to = Quaternion::AngleAxis(90.0f, Vector3::up());
    const Quaternion step = Quaternion::RotateTowards(from, to, 30.0f);
    EXPECT_TRUE(SameRotation(step, Quaternion::AngleAxis(30.0f, Vector3::up())));
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(from, to, 200.0f), to));
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(to, to, 5.0f), to));
}

TEST(Quaternion, NormalizeHandlesZero) {
    Quaternion q(0.0f, 0.0f, 0.0f, 2.0f);
    q.Normalize();
    EXPECT_EQ(q, Quaternion::identity());
    EXPECT_EQ(Quaternion(0.0f, 0.0f, 0.0f, 0.0f).normalized(), Quaternion::identity());
}

// ---------------------------------------------------------------- Matrix4x4

TEST(Matrix4x4, StorageIsColumnMajor) {
    Matrix4x4 t = Matrix4x4::Translate(Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(t.m[12], 1.0f);
    EXPECT_EQ(t(1, 3), 2.0f);
    EXPECT_EQ(t.GetColumn(3), Vector4(1.0f, 2.0f, 3.0f, 1.0f));
    EXPECT_EQ(t.GetRow(2), Vector4(0.0f, 0.0f, 1.0f, 3.0f));
    EXPECT_EQ(t.transpose().GetColumn(2), Vector4(0.0f, 0.0f, 1.0f, 3.0f));
    t(3, 0) = 5.0f;
    EXPECT_EQ(t.m[3], 5.0f);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
#ifdef MARBLECAST_CHECKS
    EXPECT_DEATH(t(4, 0), "Matrix4x4 row or column");
    EXPECT_DEATH(t.GetColumn(-1), "Matrix4x4 row or column");
    EXPECT_DEATH(t.GetRow(4), "Matrix4x4 row or column");
#else
    EXPECT_EQ(t(4, 0), 5.0f);
    EXPECT_EQ(t.GetColumn(-1), t.GetColumn(0));
    EXPECT_EQ(t.GetRow(4), t.GetRow(3));
#endif
}

TEST(Matrix4x4, TRSAppliesScaleThenRotationThenTranslation) {
    const Vector3 position(1.0f, -2.0f, 3.0f);
    const Quaternion rotation = Quaternion::Euler(20.0f, 110.0f, -35.0f);
    const Vector3 scale(2.0f, 0.5f, 3.0f);
    const Matrix4x4 trs = Matrix4x4::TRS(position, rotation, scale);
    const Vector3 p(0.3f, 4.0f, -1.0f);
    const Vector3 expected = position + rotation * Vector3::Scale(scale, p);
    EXPECT_TRUE(Near(trs.MultiplyPoint3x4(p), expected));
    EXPECT_TRUE(Near(trs.MultiplyPoint(p), expected));
    EXPECT_TRUE(Near(trs.MultiplyVector(p), rotation * Vector3::Scale(scale, p)));
    EXPECT_TRUE(Near(trs, Matrix4x4::Translate(position) * Matrix4x4::Rotate(rotation) *
                              Matrix4x4::Scale(scale)));
}

TEST(Matrix4x4, ParentTimesChildPlacesAChildInTheWorld) {
    const Matrix4x4 parent =
        Matrix4x4::TRS(Vector3(5.0f, 0.0f, 0.0f), Quaternion::AngleAxis(90.0f, Vector3::up()),
                       Vector3(2.0f, 2.0f, 2.0f));
    const Matrix4x4 child =
        Matrix4x4::TRS(Vector3(0.0f, 0.0f, 1.0f), Quaternion::identity(), Vector3::one());
    // The child sits 1 unit ahead of a parent facing right and scaled by 2.
    EXPECT_TRUE(
        Near((parent * child).MultiplyPoint3x4(Vector3::zero()), Vector3(7.0f, 0.0f, 0.0f)));
}

TEST(Matrix4x4, InverseRoundTrips) {
    const std::vector<Matrix4x4> matrices = {
        Matrix4x4::identity(),
        Matrix4x4::TRS(Vector3(1.0f, -2.0f, 3.0f), Quaternion::Euler(20.0f, 110.0f, -35.0f),
                       Vector3(2.0f, 0.5f, 3.0f)),
        Matrix4x4::TRS(Vector3(-7.0f, 0.0f, 0.25f), Quaternion::Euler(90.0f, 0.0f, 45.0f),
                       Vector3(-1.0f, 1.0f, 1.0f)),
        Matrix4x4::Perspective(60.0f, 16.0f / 9.0f, 0.3f, 1000.0f),
        Matrix4x4::Ortho(-4.0f, 4.0f, -3.0f, 3.0f, 0.1f, 50.0f),
    };
    for (size_t i = 0; i < matrices.size(); ++i) {
        SCOPED_TRACE(i);
        const Matrix4x4& matrix = matrices[i];
        EXPECT_TRUE(Near(matrix * matrix.inverse(), Matrix4x4::identity()));
        EXPECT_TRUE(Near(matrix.inverse() * matrix, Matrix4x4::identity()));
    }
}

TEST(Matrix4x4, SingularMatrixHasZeroInverse) {
    const Matrix4x4 flat = Matrix4x4::Scale(Vector3(1.0f, 0.0f, 1.0f));
    EXPECT_EQ(flat.determinant(), 0.0f);
    EXPECT_TRUE(Near(flat.inverse(), Matrix4x4::zero()));
    EXPECT_NEAR(Matrix4x4::Scale(Vector3(2.0f, 3.0f, 4.0f)).determinant(), 24.0f, 1e-5f);
}

TEST(Matrix4x4, PerspectiveMapsTheFrustumOntoTheClipCube) {
    struct Case {
        float fov;
        float aspect;
        float zNear;
        float zFar;
    };
    const std::vector<Case> cases = {
        {60.0f, 16.0f / 9.0f, 0.3f, 1000.0f},
        {90.0f, 1.0f, 1.0f, 10.0f},
        {30.0f, 0.5f, 0.01f, 100.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "fov " << c.fov << " near " << c.zNear);
        const Matrix4x4 projection = Matrix4x4::Perspective(c.fov, c.aspect, c.zNear, c.zFar);
        const float halfHeight = std::tan(c.fov * Mathf::Deg2Rad * 0.5f);
        const float halfWidth = halfHeight * c.aspect;
        // Top-right corners of the near and far planes, in front of the camera (-Z).
        const Vector3 nearCorner(halfWidth * c.zNear, halfHeight * c.zNear, -c.zNear);
        const Vector3 farCorner(halfWidth * c.zFar, halfHeight * c.zFar, -c.zFar);
        EXPECT_TRUE(Near(projection.MultiplyPoint(nearCorner), Vector3(1.0f, 1.0f, -1.0f), 1e-3f));
        EXPECT_TRUE(Near(projection.MultiplyPoint(farCorner), Vector3(1.0f, 1.0f, 1.0f), 1e-3f));
        EXPECT_EQ(projection.GetRow(3), Vector4(0.0f, 0.0f, -1.0f, 0.0f));
    }
}

TEST(Matrix4x4, OrthoMapsTheBoxOntoTheClipCube) {
    const Matrix4x4 projection = Matrix4x4::Ortho(-4.0f, 2.0f, -1.0f, 3.0f, 0.5f, 20.0f);
    EXPECT_TRUE(
        Near(projection.MultiplyPoint(Vector3(-4.0f, -1.0f, -0.5f)), Vector3(-1.0f, -1.0f, -1.0f)));
    EXPECT_TRUE(
        Near(projection.MultiplyPoint(Vector3(2.0f, 3.0f, -20.0f)), Vector3(1.0f, 1.0f, 1.0f)));
}

TEST(Matrix4x4, LookAtViewPutsTheTargetDownMinusZ) {
    const Vector3 eye(3.0f, 4.0f, -5.0f);
    const Vector3 target(0.0f, 0.0f, 2.0f);
    const Matrix4x4 view = Matrix4x4::LookAtView(eye, target);
    const Quaternion facing = Quaternion::LookRotation(target - eye);
    EXPECT_TRUE(Near(view.MultiplyPoint3x4(eye), Vector3::zero()));
    EXPECT_TRUE(
        Near(view.MultiplyPoint3x4(target), Vector3(0.0f, 0.0f, -Vector3::Distance(eye, target))));
    EXPECT_TRUE(Near(view.MultiplyPoint3x4(eye + facing * Vector3::right()), Vector3::right()));
    EXPECT_TRUE(Near(view.MultiplyPoint3x4(eye + facing * Vector3::up()), Vector3::up()));
    const Matrix4x4 cameraToWorld = Matrix4x4::TRS(eye, facing, Vector3::one());
    EXPECT_TRUE(Near(view, Matrix4x4::Scale(Vector3(1.0f, 1.0f, -1.0f)) * cameraToWorld.inverse()));
}

// ---------------------------------------------------------------- Color

TEST(Color, HSVRoundTrips) {
    struct Case {
        Color rgb;
        float h;
        float s;
        float v;
    };
    const std::vector<Case> cases = {
        {Color::red(), 0.0f, 1.0f, 1.0f},
        {Color::green(), 1.0f / 3.0f, 1.0f, 1.0f},
        {Color::blue(), 2.0f / 3.0f, 1.0f, 1.0f},
        {Color(1.0f, 1.0f, 0.0f), 1.0f / 6.0f, 1.0f, 1.0f},
        {Color::magenta(), 5.0f / 6.0f, 1.0f, 1.0f},
        {Color::gray(), 0.0f, 0.0f, 0.5f},
        {Color::black(), 0.0f, 0.0f, 0.0f},
        {Color(0.7f, 0.49f, 0.56f), 0.9444444f, 0.3f, 0.7f},
        {Color(0.2f, 0.4f, 0.8f), 0.6111111f, 0.75f, 0.8f},
        {Color(0.3f, 0.9f, 0.5f), 0.3888889f, 0.6666667f, 0.9f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rgb.r << ", " << c.rgb.g << ", " << c.rgb.b);
        float h;
        float s;
        float v;
        Color::RGBToHSV(c.rgb, h, s, v);
        EXPECT_NEAR(h, c.h, 1e-4f);
        EXPECT_NEAR(s, c.s, 1e-4f);
        EXPECT_NEAR(v, c.v, 1e-4f);
        const Color back = Color::HSVToRGB(h, s, v);
        EXPECT_TRUE(Near(Vector3(back.r, back.g, back.b), Vector3(c.rgb.r, c.rgb.g, c.rgb.b)));
        EXPECT_EQ(back.a, 1.0f);
    }
    EXPECT_EQ(Color::HSVToRGB(1.0f, 1.0f, 1.0f), Color::red());
}

TEST(Color, Color32ConversionClampsAndRoundsHalvesToEven) {
    EXPECT_EQ(Color32(Color(0.5f, 1.2f, -0.1f, 1.0f)), Color32(128, 255, 0, 255));
    EXPECT_EQ(Color32(Color(2.5f / 255.0f, 3.5f / 255.0f, 0.0f, 0.0f)), Color32(2, 4, 0, 0));
    for (int value = 0; value < 256; ++value) {
        const auto byte = static_cast<uint8_t>(value);
        const Color32 original(byte, byte, 255 - byte, byte);
        ASSERT_EQ(Color32(static_cast<Color>(original)), original) << value;
    }
}

TEST(Color, ArithmeticIsPerChannel) {
    EXPECT_EQ(Color(0.5f, 1.0f, 0.25f, 1.0f) * Color(0.5f, 0.5f, 4.0f, 0.5f),
              Color(0.25f, 0.5f, 1.0f, 0.5f));
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 0.25f), Color(0.25f, 0.25f, 0.25f, 1.0f));
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 4.0f), Color::white());
    EXPECT_EQ(Color::LerpUnclamped(Color::clear(), Color::red(), 2.0f),
              Color(2.0f, 0.0f, 0.0f, 2.0f));
    EXPECT_NEAR(Color::white().grayscale(), 1.0f, 1e-6f);
    EXPECT_NEAR(Color::green().grayscale(), 0.587f, 1e-6f);
    EXPECT_EQ(Color(), Color::clear());
}

// ---------------------------------------------------------------- Bounds, Ray, Plane

TEST(Bounds, EncapsulateGrowsJustEnough) {
    Bounds box(Vector3::zero(), Vector3(2.0f, 2.0f, 2.0f));
    box.Encapsulate(Vector3(3.0f, 0.0f, 0.0f));
    EXPECT_EQ(box.min(), Vector3(-1.0f, -1.0f, -1.0f));
    EXPECT_EQ(box.max(), Vector3(3.0f, 1.0f, 1.0f));
    EXPECT_EQ(box.center, Vector3(1.0f, 0.0f, 0.0f));
    box.Encapsulate(Vector3(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(box.size(), Vector3(4.0f, 2.0f, 2.0f));
    box.Encapsulate(Bounds(Vector3(0.0f, 10.0f, 0.0f), Vector3(1.0f, 1.0f, 1.0f)));
    EXPECT_EQ(box.min(), Vector3(-1.0f, -1.0f, -1.0f));
    EXPECT_EQ(box.max(), Vector3(3.0f, 10.5f, 1.0f));
    box.Expand(2.0f);
    EXPECT_EQ(box.max(), Vector3(4.0f, 11.5f, 2.0f));
}

TEST(Bounds, ContainsAndClosestPoint) {
    const Bounds box(Vector3(1.0f, 1.0f, 1.0f), Vector3(2.0f, 4.0f, 2.0f));
    struct Case {
        Vector3 point;
        bool inside;
        Vector3 closest;
    };
    const std::vector<Case> cases = {
        {{1.0f, 1.0f, 1.0f}, true, {1.0f, 1.0f, 1.0f}},
        {{2.0f, 3.0f, 0.0f}, true, {2.0f, 3.0f, 0.0f}},
        {{2.0f, 3.0f, 2.0f}, true, {2.0f, 3.0f, 2.0f}},
        {{2.001f, 1.0f, 1.0f}, false, {2.0f, 1.0f, 1.0f}},
        {{5.0f, -5.0f, 1.5f}, false, {2.0f, -1.0f, 1.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Describe(c.point));
        EXPECT_EQ(box.Contains(c.point), c.inside);
        EXPECT_TRUE(Near(box.ClosestPoint(c.point), c.closest));
    }
}

TEST(Bounds, IntersectsCountsTouching) {
    const Bounds box(Vector3::zero(), Vector3(2.0f, 2.0f, 2.0f));
    EXPECT_TRUE(box.Intersects(Bounds(Vector3(1.5f, 0.0f, 0.0f), Vector3::one())));
    EXPECT_TRUE(box.Intersects(Bounds(Vector3(2.0f, 0.0f, 0.0f), Vector3(2.0f, 2.0f, 2.0f))));
    EXPECT_FALSE(box.Intersects(Bounds(Vector3(0.0f, 3.0f, 0.0f), Vector3::one())));
    EXPECT_FALSE(box.Intersects(Bounds(Vector3(1.6f, 1.6f, 1.6f), Vector3::one() * 0.5f)));
}

TEST(Ray, DirectionIsNormalised) {
    const Ray ray(Vector3(1.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, 5.0f));
    EXPECT_EQ(ray.direction, Vector3::forward());
    EXPECT_EQ(ray.GetPoint(2.0f), Vector3(1.0f, 0.0f, 2.0f));
}

TEST(Plane, RaycastFindsWhereATouchMeetsTheGround) {
    const Plane ground(Vector3::up(), Vector3(0.0f, 1.0f, 0.0f));
    struct Case {
        Ray ray;
        bool hits;
        float enter;
    };
    const std::vector<Case> cases = {
        {Ray(Vector3(0.0f, 11.0f, 0.0f), Vector3::down()), true, 10.0f},
        {Ray(Vector3(0.0f, 4.0f, -3.0f), Vector3(0.0f, -3.0f, 4.0f)), true, 5.0f},
        {Ray(Vector3(0.0f, -1.0f, 0.0f), Vector3::up()), true, 2.0f},
        {Ray(Vector3(0.0f, 3.0f, 0.0f), Vector3::up()), false, -2.0f},
        {Ray(Vector3(0.0f, 3.0f, 0.0f), Vector3::right()), false, 0.0f},
        {Ray(Vector3(0.0f, 1.0f, 0.0f), Vector3::forward()), false, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("from " + Describe(c.ray.origin) + " along " + Describe(c.ray.direction));
        float enter = 123.0f;
        EXPECT_EQ(ground.Raycast(c.ray, enter), c.hits);
        EXPECT_NEAR(enter, c.enter, 1e-4f);
        if (c.hits) {
            EXPECT_NEAR(ground.GetDistanceToPoint(c.ray.GetPoint(enter)), 0.0f, 1e-4f);
        }
    }
}

TEST(Plane, ConstructionAndSides) {
    const Plane throughPoint(Vector3(0.0f, 2.0f, 0.0f), Vector3(5.0f, 3.0f, 5.0f));
    EXPECT_EQ(throughPoint.normal, Vector3::up());
    EXPECT_EQ(throughPoint.distance, -3.0f);
    EXPECT_EQ(throughPoint.GetDistanceToPoint(Vector3(0.0f, 1.0f, 0.0f)), -2.0f);
    EXPECT_TRUE(throughPoint.GetSide(Vector3(0.0f, 4.0f, 0.0f)));
    EXPECT_FALSE(throughPoint.GetSide(Vector3(0.0f, 2.0f, 0.0f)));

    // Clockwise seen from above, so the plane faces up.
    const Plane fromPoints(Vector3(0.0f, 1.0f, 0.0f), Vector3(0.0f, 1.0f, 1.0f),
                           Vector3(1.0f, 1.0f, 0.0f));
    EXPECT_EQ(fromPoints.normal, Vector3::up());
    EXPECT_EQ(fromPoints.distance, -1.0f);
}
