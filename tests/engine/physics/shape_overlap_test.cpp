#include "engine/physics/shape_overlap.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

WorldShape Sphere(Vector3 center, float radius) {
    WorldShape shape;
    shape.kind = WorldShape::Kind::Sphere;
    shape.center = center;
    shape.radius = radius;
    return shape;
}

WorldShape Box(Vector3 center, Vector3 half, Quaternion rotation = Quaternion::identity()) {
    WorldShape shape;
    shape.kind = WorldShape::Kind::Box;
    shape.center = center;
    shape.halfExtents = half;
    shape.rotation = rotation;
    return shape;
}

WorldShape Capsule(Vector3 start, Vector3 end, float radius) {
    WorldShape shape;
    shape.kind = WorldShape::Kind::Capsule;
    shape.segmentStart = start;
    shape.segmentEnd = end;
    shape.radius = radius;
    return shape;
}

struct OverlapCase {
    const char* name;
    WorldShape a;
    WorldShape b;
    bool overlaps;
};

class ShapeOverlaps : public ::testing::TestWithParam<OverlapCase> {};

TEST_P(ShapeOverlaps, DecidesBothOrders) {
    const OverlapCase& c = GetParam();
    EXPECT_EQ(ShapeOverlap::Test(c.a, c.b), c.overlaps);
    EXPECT_EQ(ShapeOverlap::Test(c.b, c.a), c.overlaps);
}

const Quaternion kTurned45 = Quaternion::Euler(0, 45, 0);

INSTANTIATE_TEST_SUITE_P(
    Pairs, ShapeOverlaps,
    ::testing::Values(
        OverlapCase{"SpheresApart", Sphere({0, 0, 0}, 1), Sphere({2.01f, 0, 0}, 1), false},
        OverlapCase{"SpheresTouching", Sphere({0, 0, 0}, 1), Sphere({2, 0, 0}, 1), true},
        OverlapCase{"SphereNearBoxCorner", Sphere({1.6f, 1.6f, 0}, 0.8f), Box({0, 0, 0}, {1, 1, 1}),
                    false},
        OverlapCase{"SphereOnBoxFace", Sphere({1.7f, 0, 0}, 0.8f), Box({0, 0, 0}, {1, 1, 1}), true},
        OverlapCase{"SphereInsideBox", Sphere({0.1f, 0, 0}, 0.1f), Box({0, 0, 0}, {1, 1, 1}), true},
        // Turned 45 degrees, the box's corner reaches 1.414 along x.
        OverlapCase{"SphereAtTurnedBoxCorner", Sphere({1.6f, 0, 0}, 0.25f),
                    Box({0, 0, 0}, {1, 1, 1}, kTurned45), true},
        OverlapCase{"SphereBesideTurnedBox", Sphere({1.7f, 0, 0}, 0.25f),
                    Box({0, 0, 0}, {1, 1, 1}, kTurned45), false},
        OverlapCase{"SphereBesideCapsuleEnd", Sphere({0, 2.6f, 0}, 0.5f),
                    Capsule({0, -1, 0}, {0, 1, 0}, 0.5f), false},
        OverlapCase{"SphereOnCapsuleSide", Sphere({0.9f, 0.5f, 0}, 0.5f),
                    Capsule({0, -1, 0}, {0, 1, 0}, 0.5f), true},
        OverlapCase{"CrossedCapsules", Capsule({-1, 0, 0}, {1, 0, 0}, 0.2f),
                    Capsule({0, -1, 0.35f}, {0, 1, 0.35f}, 0.2f), true},
        OverlapCase{"ParallelCapsulesApart", Capsule({-1, 0, 0}, {1, 0, 0}, 0.2f),
                    Capsule({-1, 0.5f, 0}, {1, 0.5f, 0}, 0.2f), false},
        OverlapCase{"TurnedBoxesTipToTip", Box({0, 0, 0}, {1, 1, 1}, kTurned45),
                    Box({2.8f, 0, 0}, {1, 1, 1}, kTurned45), true},
        OverlapCase{"TurnedBoxesTipsApart", Box({0, 0, 0}, {1, 1, 1}, kTurned45),
                    Box({2.9f, 0, 0}, {1, 1, 1}, kTurned45), false},
        // Tilted about two different axes, only an edge-by-edge axis
        // separates these two.
        OverlapCase{"BoxesSeparatedOnlyByAnEdgeAxis",
                    Box({0, 0, 0}, {1, 1, 1}, Quaternion::Euler(45, 0, 0)),
                    Box({0, 3, 0}, {1, 1, 1}, Quaternion::Euler(0, 0, 45)), false},
        OverlapCase{"TurnedBoxCornerInAFace", Box({0, 0, 0}, {1, 1, 1}, kTurned45),
                    Box({2.3f, 0, 0}, {1, 1, 1}), true},
        OverlapCase{"TurnedBoxCornerShortOfAFace", Box({0, 0, 0}, {1, 1, 1}, kTurned45),
                    Box({2.5f, 0, 0}, {1, 1, 1}), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ShapeOverlap, LeavesMeshesAndBoxCapsulePairsToTheGeneralTest) {
    WorldShape mesh;
    mesh.kind = WorldShape::Kind::Other;
    EXPECT_FALSE(ShapeOverlap::Test(mesh, Sphere({0, 0, 0}, 1)).has_value());
    EXPECT_FALSE(ShapeOverlap::Test(Box({0, 0, 0}, {1, 1, 1}), Capsule({0, 0, 0}, {1, 0, 0}, 1))
                     .has_value());
}

}  // namespace
