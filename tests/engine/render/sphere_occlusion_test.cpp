#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/math/matrix4x4.h"
#include "engine/render/sphere_occlusion.h"
#include "engine/render/sphere_outline.h"

using namespace engine;

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kWidth = 320.0f, kHeight = 240.0f;

struct OutlineCase {
    std::string name;
    bool orthographic;
    Vector3 centre;  // camera space, looking down -z
    float radius;
};

// Points of the sphere's silhouette as the eye sees it: the circle where the
// lines from the eye touch the sphere (orthographic: the circle across the
// view direction).
std::vector<Vector3> Silhouette(const OutlineCase& c) {
    std::vector<Vector3> points;
    const Vector3 axis = c.orthographic ? Vector3(0, 0, -1) : c.centre.normalized();
    const Vector3 side = Vector3::Cross(axis, Vector3::up()).normalized();
    const Vector3 lift = Vector3::Cross(side, axis);
    const float distance = c.centre.magnitude();
    const float ringRadius =
        c.orthographic ? c.radius
                       : c.radius * std::sqrt(distance * distance - c.radius * c.radius) / distance;
    const Vector3 ringCentre =
        c.orthographic ? c.centre : axis * (distance - c.radius * c.radius / distance);
    for (int i = 0; i < 720; ++i) {
        const float angle = 2.0f * kPi * static_cast<float>(i) / 720.0f;
        points.push_back(ringCentre +
                         (side * std::cos(angle) + lift * std::sin(angle)) * ringRadius);
    }
    return points;
}

Vector3 ToPixels(const Matrix4x4& projection, Vector3 point) {
    const Vector3 ndc = projection.MultiplyPoint(point);
    return {(ndc.x + 1.0f) * 0.5f * kWidth, (ndc.y + 1.0f) * 0.5f * kHeight, 0.0f};
}

// The bounding box must be the silhouette's own (touching it on all four
// sides) and the inner circle must stay inside it, off-centre and close up
// too, where a perspective outline is an ellipse that does not sit on the
// projected centre.
TEST(SphereOutlineTest, BoxIsTightAndInnerCircleInsideTheSilhouette) {
    const OutlineCase cases[] = {
        {"straight ahead", false, {0, 0, -10}, 1.0f},
        {"near a corner", false, {-6, 3.5f, -9}, 1.5f},
        {"close up and off to the side", false, {2.2f, -1.0f, -3.0f}, 1.2f},
        {"tiny and far", false, {0.4f, 0.3f, -60}, 0.12f},
        {"orthographic", true, {2, -1, -5}, 1.5f},
    };
    for (const OutlineCase& c : cases) {
        const Matrix4x4 projection = c.orthographic
                                         ? Matrix4x4::Ortho(-8, 8, -6, 6, 0.1f, 100)
                                         : Matrix4x4::Perspective(60, kWidth / kHeight, 0.1f, 100);
        const SphereOutline outline =
            SphereOutline::Of(c.centre, c.radius, projection, c.orthographic, kWidth, kHeight);
        ASSERT_TRUE(outline.valid) << c.name;
        float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f, nearest = 1e9f;
        for (const Vector3& point : Silhouette(c)) {
            const Vector3 pixel = ToPixels(projection, point);
            minX = std::min(minX, pixel.x);
            maxX = std::max(maxX, pixel.x);
            minY = std::min(minY, pixel.y);
            maxY = std::max(maxY, pixel.y);
            nearest = std::min(
                nearest, std::hypot(pixel.x - outline.centerX(), pixel.y - outline.centerY()));
        }
        const float tolerance = 0.02f + 0.001f * (maxX - minX);
        EXPECT_NEAR(outline.minX, minX, tolerance) << c.name;
        EXPECT_NEAR(outline.maxX, maxX, tolerance) << c.name;
        EXPECT_NEAR(outline.minY, minY, tolerance) << c.name;
        EXPECT_NEAR(outline.maxY, maxY, tolerance) << c.name;
        EXPECT_GT(outline.innerRadius, 0.0f) << c.name;
        EXPECT_LE(outline.innerRadius, nearest + tolerance) << c.name;
    }
}

TEST(SphereOutlineTest, NoOutlineForASphereAtOrBehindTheEye) {
    const Matrix4x4 projection = Matrix4x4::Perspective(60, kWidth / kHeight, 0.1f, 100);
    EXPECT_FALSE(SphereOutline::Of({0, 0, -0.5f}, 1.0f, projection, false, kWidth, kHeight).valid);
    EXPECT_FALSE(SphereOutline::Of({0, 0, 5}, 1.0f, projection, false, kWidth, kHeight).valid);
    const SphereOutline away =
        SphereOutline::Of({40, 0, -10}, 1.0f, projection, false, kWidth, kHeight);
    EXPECT_TRUE(away.valid);
    EXPECT_FALSE(away.Overlaps(kWidth, kHeight));
}

// Screen circles given directly in pixels, as an orthographic view makes
// them: the box is the circle's and so is the inner circle.
struct Ball {
    float x, y, pixelRadius;
    float distance, radius;
    bool buried;
};

SphereOutline Circle(const Ball& ball) {
    SphereOutline outline;
    outline.valid = true;
    outline.minX = ball.x - ball.pixelRadius;
    outline.maxX = ball.x + ball.pixelRadius;
    outline.minY = ball.y - ball.pixelRadius;
    outline.maxY = ball.y + ball.pixelRadius;
    outline.innerRadius = ball.pixelRadius;
    return outline;
}

struct OcclusionCase {
    std::string name;
    float edgeMargin;
    std::vector<Ball> balls;  // in the order given to the test
};

TEST(SphereOcclusionTest, OnlyBallsHiddenAtEveryPixelAreBuried) {
    const OcclusionCase cases[] = {
        {"right behind a bigger ball",
         0.0f,
         {{50, 50, 20, 10, 1, false}, {50, 50, 8, 12, 1, true}}},
        {"peeking past the rim", 0.0f, {{50, 50, 20, 10, 1, false}, {65, 50, 8, 12, 1, false}}},
        {"reaching nearer than the front ball's centre",
         0.0f,
         {{50, 50, 20, 10, 1, false}, {50, 50, 8, 10.5f, 1, false}}},
        {"covered by two balls together",
         0.0f,
         {{40, 50, 15, 10, 1, false}, {60, 50, 15, 10, 1, false}, {50, 50, 6, 12, 1, true}}},
        {"the front ball comes later",
         0.0f,
         {{50, 50, 8, 12, 1, false}, {50, 50, 20, 10, 1, false}}},
        {"box just inside the circle",
         0.0f,
         {{50, 50, 10, 10, 1, false}, {50, 50, 5.5f, 12, 1, true}}},
        {"smooth edges keep the rim",
         1.0f,
         {{50, 50, 10, 10, 1, false}, {50, 50, 5.5f, 12, 1, false}}},
        {"wholly off the view", 0.0f, {{50, 50, 20, 10, 1, false}, {-30, 50, 8, 12, 1, false}}},
        {"at the edge of the view", 0.0f, {{2, 50, 20, 10, 1, false}, {-4, 50, 8, 12, 1, true}}},
    };
    for (const OcclusionCase& c : cases) {
        SphereOcclusion occlusion;
        occlusion.Begin(100, 100, c.edgeMargin);
        for (std::size_t i = 0; i < c.balls.size(); ++i) {
            const Ball& ball = c.balls[i];
            EXPECT_EQ(occlusion.Hidden(Circle(ball), ball.distance, ball.radius), ball.buried)
                << c.name << ", ball " << i;
        }
    }
}

TEST(SphereOcclusionTest, EachViewStartsEmpty) {
    SphereOcclusion occlusion;
    occlusion.Begin(100, 100, 0.0f);
    EXPECT_FALSE(occlusion.Hidden(Circle({50, 50, 20, 10, 1, false}), 10, 1));
    occlusion.Begin(100, 100, 0.0f);
    EXPECT_FALSE(occlusion.Hidden(Circle({50, 50, 8, 12, 1, false}), 12, 1));
}

}  // namespace
