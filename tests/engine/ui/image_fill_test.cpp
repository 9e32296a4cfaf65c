#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/sprite_factory.h"
#include "engine/ui/vertex_helper.h"
#include "tests/engine/ui/ui_fixture.h"

using namespace engine;

namespace {

class ImageFillTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas_ = MakeCanvas();
        image_ = MakeImage("fill", canvas_->transform(),
                           {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}});
        image_->type = Image::Type::Filled;
        image_->fillMethod = Image::FillMethod::Radial360;
    }

    VertexHelper Mesh() const {
        VertexHelper vh;
        image_->PopulateMesh(vh);
        return vh;
    }

    Canvas* canvas_ = nullptr;
    Image* image_ = nullptr;
};

// Angle of a point around the centre of the 100x100 rectangle, 0..360.
float AngleOf(Vector2 p) {
    const float degrees = std::atan2(p.y, p.x) * Mathf::Rad2Deg;
    return degrees < 0.0f ? degrees + 360.0f : degrees;
}

float AngleDifference(float a, float b) {
    const float d = std::fmod(std::fabs(a - b), 360.0f);
    return Mathf::Min(d, 360.0f - d);
}

bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    auto cross = [](Vector2 o, Vector2 u, Vector2 v) {
        return (u.x - o.x) * (v.y - o.y) - (u.y - o.y) * (v.x - o.x);
    };
    const float d1 = cross(a, b, p), d2 = cross(b, c, p), d3 = cross(c, a, p);
    const bool negative = d1 < 0 || d2 < 0 || d3 < 0;
    const bool positive = d1 > 0 || d2 > 0 || d3 > 0;
    return !(negative && positive);
}

struct RadialCase {
    Image::Origin360 origin;
    bool clockwise;
    float amount;
    // Angles of the outline vertices after the centre, start to end.
    std::vector<float> angles;
};

TEST_F(ImageFillTest, RadialFanVerticesFollowTheFillAngle) {
    const std::vector<RadialCase> cases = {
        {Image::Origin360::Top, true, 0.25f, {90, 45, 0}},
        {Image::Origin360::Top, false, 0.25f, {90, 135, 180}},
        {Image::Origin360::Bottom, true, 0.5f, {270, 225, 135, 90}},
        {Image::Origin360::Bottom, false, 0.8f, {270, 315, 45, 135, 198}},
        {Image::Origin360::Right, true, 0.8f, {0, 315, 225, 135, 72}},
        {Image::Origin360::Left, false, 0.25f, {180, 225, 270}},
        {Image::Origin360::Left, true, 1.0f, {180, 135, 45, 315, 225, 180}},
        {Image::Origin360::Right, false, 0.1f, {0, 36}},
    };
    for (const RadialCase& c : cases) {
        const std::string label = "origin " + std::to_string(static_cast<int>(c.origin)) +
                                  (c.clockwise ? " cw " : " ccw ") + std::to_string(c.amount);
        image_->fillOrigin = static_cast<int>(c.origin);
        image_->fillClockwise = c.clockwise;
        image_->fillAmount = c.amount;
        const VertexHelper vh = Mesh();
        ASSERT_EQ(vh.currentVertCount(), static_cast<int>(c.angles.size()) + 1) << label;
        EXPECT_EQ(vh.vertices()[0].position, Vector2(0, 0)) << label;
        EXPECT_EQ(vh.currentIndexCount(), 3 * static_cast<int>(c.angles.size() - 1)) << label;
        for (std::size_t i = 0; i < c.angles.size(); ++i) {
            const Vector2 p = vh.vertices()[i + 1].position;
            EXPECT_NEAR(AngleDifference(AngleOf(p), c.angles[i]), 0.0f, 1e-3f)
                << label << " #" << i;
            // Every outline vertex lies on the rectangle's edge.
            EXPECT_NEAR(Mathf::Max(std::fabs(p.x), std::fabs(p.y)), 50.0f, 1e-3f) << label;
            EXPECT_EQ(vh.vertices()[i + 1].uv, (p + Vector2(50, 50)) / 100.0f) << label;
        }
    }
}

TEST_F(ImageFillTest, RadialFanCoversExactlyTheSweptSector) {
    const float amounts[] = {0.0f, 0.25f, 0.5f, 0.8f, 1.0f};
    const float startAngles[] = {270.0f, 0.0f, 90.0f, 180.0f};
    for (int origin = 0; origin < 4; ++origin) {
        for (bool clockwise : {true, false}) {
            for (float amount : amounts) {
                image_->fillOrigin = origin;
                image_->fillClockwise = clockwise;
                image_->fillAmount = amount;
                const VertexHelper vh = Mesh();
                const std::vector<UIVertex> triangles = vh.TriangleList();
                const std::string label = "origin " + std::to_string(origin) +
                                          (clockwise ? " cw " : " ccw ") + std::to_string(amount);
                if (amount == 0.0f) {
                    EXPECT_TRUE(triangles.empty()) << label;
                    continue;
                }
                int mismatches = 0;
                for (float y = -49.5f; y < 50.0f; y += 3.0f) {
                    for (float x = -49.5f; x < 50.0f; x += 3.0f) {
                        const Vector2 p{x, y};
                        // How far along the sweep the point lies.
                        const float along =
                            clockwise ? Mathf::Repeat(startAngles[origin] - AngleOf(p), 360.0f)
                                      : Mathf::Repeat(AngleOf(p) - startAngles[origin], 360.0f);
                        const float sweep = 360.0f * amount;
                        if (std::fabs(along - sweep) < 1.0f || along < 1.0f || along > 359.0f)
                            continue;
                        bool covered = false;
                        for (std::size_t t = 0; t + 2 < triangles.size() && !covered; t += 3) {
                            covered =
                                InTriangle(p, triangles[t].position, triangles[t + 1].position,
                                           triangles[t + 2].position);
                        }
                        if (covered != (along < sweep)) ++mismatches;
                    }
                }
                EXPECT_EQ(mismatches, 0) << label;
            }
        }
    }
}

TEST_F(ImageFillTest, RadialQuarterEndsOnTheCornerOfAWideRectangle) {
    image_->rectTransform()->SetSizeDelta({200, 100});
    image_->fillOrigin = static_cast<int>(Image::Origin360::Top);
    image_->fillAmount = 0.125f;
    const VertexHelper vh = Mesh();
    ASSERT_EQ(vh.currentVertCount(), 3);
    EXPECT_EQ(vh.vertices()[1].position, Vector2(0, 50));
    EXPECT_EQ(vh.vertices()[2].position, Vector2(100, 50));
}

struct LinearCase {
    Image::FillMethod method;
    int origin;
    float amount;
    Rect expected;
};

TEST_F(ImageFillTest, LinearFillCutsTheQuadAndItsTextureTogether) {
    image_->sprite = SpriteFactory::Circle(64);
    const std::vector<LinearCase> cases = {
        {Image::FillMethod::Horizontal, 0, 0.3f, Rect::MinMaxRect(-50, -50, -20, 50)},
        {Image::FillMethod::Horizontal, 1, 0.3f, Rect::MinMaxRect(20, -50, 50, 50)},
        {Image::FillMethod::Vertical, 0, 0.75f, Rect::MinMaxRect(-50, -50, 50, 25)},
        {Image::FillMethod::Vertical, 1, 0.75f, Rect::MinMaxRect(-50, -25, 50, 50)},
        {Image::FillMethod::Horizontal, 0, 1.5f, Rect::MinMaxRect(-50, -50, 50, 50)},
    };
    for (const LinearCase& c : cases) {
        image_->fillMethod = c.method;
        image_->fillOrigin = c.origin;
        image_->fillAmount = c.amount;
        const VertexHelper vh = Mesh();
        ASSERT_EQ(vh.currentVertCount(), 4);
        const UIVertex& low = vh.vertices()[0];
        const UIVertex& high = vh.vertices()[2];
        const std::string label = std::to_string(static_cast<int>(c.method)) + "/" +
                                  std::to_string(c.origin) + " " + std::to_string(c.amount);
        ExpectRectNear(
            Rect::MinMaxRect(low.position.x, low.position.y, high.position.x, high.position.y),
            c.expected, label);
        EXPECT_EQ(low.uv, (low.position + Vector2(50, 50)) / 100.0f) << label;
        EXPECT_EQ(high.uv, (high.position + Vector2(50, 50)) / 100.0f) << label;
    }
    image_->fillAmount = -0.5f;
    EXPECT_EQ(Mesh().currentVertCount(), 0);
}

TEST_F(ImageFillTest, SlicedImageKeepsItsCornersAtBorderSize) {
    image_->type = Image::Type::Sliced;
    image_->sprite = SpriteFactory::RoundedRect(16);  // 34x34 pixels, 16 border
    image_->rectTransform()->SetSizeDelta({300, 100});
    VertexHelper vh = Mesh();
    EXPECT_EQ(vh.currentIndexCount(), 9 * 6);
    // The lower-left quad is the corner: 16 units, the corner's texels.
    const UIVertex& corner = vh.vertices()[2];
    EXPECT_EQ(corner.position, Vector2(-150 + 16, -50 + 16));
    EXPECT_EQ(corner.uv, Vector2(16.0f / 34.0f, 16.0f / 34.0f));

    // Narrower than both borders: the borders shrink evenly.
    image_->rectTransform()->SetSizeDelta({20, 100});
    vh = Mesh();
    EXPECT_EQ(vh.vertices()[2].position, Vector2(0, -50 + 16));

    image_->fillCenter = false;
    image_->rectTransform()->SetSizeDelta({300, 100});
    EXPECT_EQ(Mesh().currentIndexCount(), 8 * 6);
}

TEST_F(ImageFillTest, PreserveAspectFitsTheSpriteInsideAroundThePivot) {
    image_->type = Image::Type::Simple;
    image_->sprite = SpriteFactory::Circle(64);
    image_->preserveAspect = true;
    image_->rectTransform()->SetSizeDelta({200, 100});
    const VertexHelper vh = Mesh();
    EXPECT_EQ(vh.vertices()[0].position, Vector2(-50, -50));
    EXPECT_EQ(vh.vertices()[2].position, Vector2(50, 50));
}

}  // namespace
