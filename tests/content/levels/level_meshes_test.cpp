// The meshes built from a level: wound to face outward, merged into few
// faces, sized to hold the balls, and each area spread over its own texture.

#include <gtest/gtest.h>

#include <algorithm>

#include "content/levels/level_builder.h"
#include "content/levels/level_file.h"
#include "content/levels/level_meshes.h"
#include "content/prefabs/level_dimensions.h"

using namespace engine;

namespace {

LevelData Picture(std::vector<std::string> rows) {
    LevelData level;
    level.fileName = "test.json";
    level.palette = {{'r', "red", {1, 0, 0, 1}}, {'b', "blue", {0, 0, 1, 1}}};
    level.picture = std::move(rows);
    return level;
}

// Every triangle's winding agrees with its stored normal (the front is the
// side the normal points to) and none is degenerate.
void ExpectWoundOutward(const Mesh& mesh) {
    ASSERT_TRUE(mesh.IsValid());
    ASSERT_EQ(mesh.normals.size(), mesh.vertices.size());
    for (std::size_t i = 0; i < mesh.triangles.size(); i += 3) {
        const Vector3 a = mesh.vertices[static_cast<std::size_t>(mesh.triangles[i])];
        const Vector3 b = mesh.vertices[static_cast<std::size_t>(mesh.triangles[i + 1])];
        const Vector3 c = mesh.vertices[static_cast<std::size_t>(mesh.triangles[i + 2])];
        const Vector3 face = Vector3::Cross(b - a, c - a);
        ASSERT_GT(face.magnitude(), 1e-8f) << "degenerate triangle " << i / 3;
        const Vector3 normal = mesh.normals[static_cast<std::size_t>(mesh.triangles[i])];
        ASSERT_GT(Vector3::Dot(face.normalized(), normal), 0.99f) << "triangle " << i / 3;
    }
}

TEST(LevelMeshes, TheCarvedPieceHoldsBallsAtTheirLandingHeight) {
    const LevelBlueprint blueprint = LevelBuilder::Build(Picture({"rrb", "rbb"}));
    const Mesh& carved = *blueprint.carvedPiece;
    ExpectWoundOutward(carved);
    const Bounds& bounds = carved.bounds();
    EXPECT_FLOAT_EQ(bounds.min().y, 0.0f);
    EXPECT_FLOAT_EQ(bounds.max().y, LevelDimensions::kWallTop);
    // The balls' tops are below the walls' upright faces.
    EXPECT_LT(blueprint.landingHeight + LevelDimensions::kBallRadius,
              LevelDimensions::kWallTop - LevelDimensions::kBevel);
    // The outline's walls stand on the picture's edge, half outside it.
    EXPECT_NEAR(bounds.size().x, 3 * 0.25f + LevelDimensions::kWallThickness, 1e-5f);
    EXPECT_NEAR(bounds.size().z, 2 * 0.25f + LevelDimensions::kWallThickness, 1e-5f);
}

// Faces are merged: a large one-colour picture costs what a small one does,
// and no wall runs between two cells of one region.
TEST(LevelMeshes, ARegionCostsTheSameWhateverItsSize) {
    const LevelBlueprint small = LevelBuilder::Build(Picture({"rr", "rr"}));
    const LevelBlueprint large =
        LevelBuilder::Build(Picture(std::vector<std::string>(12, "rrrrrrrrrrrr")));
    EXPECT_EQ(large.carvedPiece->triangleCount(), small.carvedPiece->triangleCount());
    EXPECT_EQ(large.areas[0].filledMesh->triangleCount(),
              small.areas[0].filledMesh->triangleCount());
    EXPECT_EQ(large.completeProduct->triangleCount(), small.completeProduct->triangleCount());
    // A floor quad, a bottom quad and four walls of 18 triangles.
    EXPECT_EQ(small.carvedPiece->triangleCount(), 2 + 2 + 4 * 18);
}

TEST(LevelMeshes, TheFilledPieceHasOneMeshPerAreaNamedLikeIt) {
    const LevelBlueprint blueprint = LevelBuilder::Build(Picture({"rrbr", "rbbr", "rrbb"}));
    ASSERT_EQ(blueprint.areas.size(), 3u);
    for (const LevelAreaBlueprint& area : blueprint.areas) {
        SCOPED_TRACE(area.name);
        EXPECT_EQ(area.filledMesh->name, area.name);
        ExpectWoundOutward(*area.filledMesh);
        EXPECT_NEAR(area.filledMesh->bounds().size().y, LevelDimensions::kFilledThickness, 1e-6f);
    }
}

// Each area has a paint texture of its own: its mesh spreads over all of it,
// so no texel is spent on what the area never shows.
TEST(LevelMeshes, EachAreaSpreadsOverItsOwnWholeTexture) {
    const LevelBlueprint blueprint =
        LevelBuilder::Build(Picture({"rrbrb", "rbbrb", "rrrrb", "bbbbb"}));
    for (const LevelAreaBlueprint& area : blueprint.areas) {
        SCOPED_TRACE(area.name);
        const std::vector<Vector2>& uvs = area.filledMesh->uv;
        ASSERT_EQ(uvs.size(), area.filledMesh->vertices.size());
        Vector2 low(1.0f, 1.0f), high(0.0f, 0.0f);
        for (const Vector2 uv : uvs) {
            low = Vector2(std::min(low.x, uv.x), std::min(low.y, uv.y));
            high = Vector2(std::max(high.x, uv.x), std::max(high.y, uv.y));
        }
        EXPECT_NEAR(low.x, 0.0f, 1e-6f);
        EXPECT_NEAR(low.y, 0.0f, 1e-6f);
        EXPECT_NEAR(high.x, 1.0f, 1e-6f);
        EXPECT_NEAR(high.y, 1.0f, 1e-6f);
    }
}

TEST(LevelMeshes, TheProductShowsThePictureInItsColours) {
    const LevelData level = Picture({"rb"});
    const LevelBlueprint blueprint = LevelBuilder::Build(level);
    const Mesh& product = *blueprint.completeProduct;
    ExpectWoundOutward(product);
    // The top face over each cell has that cell's colour.
    int redTop = 0, blueTop = 0;
    for (std::size_t i = 0; i < product.vertices.size(); ++i) {
        if (product.normals[i].y < 0.99f) continue;
        if (product.vertices[i].y < LevelDimensions::kProductThickness - 1e-6f) continue;
        const bool red = product.colors[i].r > 0.5f && product.colors[i].b < 0.5f;
        const bool blue = product.colors[i].b > 0.5f && product.colors[i].r < 0.5f;
        redTop += red ? 1 : 0;
        blueTop += blue ? 1 : 0;
        // The left cell is red, the right one blue; they meet at x = 0.
        if (product.vertices[i].x < -1e-6f) {
            EXPECT_TRUE(red);
        } else if (product.vertices[i].x > 1e-6f) {
            EXPECT_TRUE(blue);
        }
    }
    EXPECT_EQ(redTop, 4);
    EXPECT_EQ(blueTop, 4);
}

// The walls' shade lies on the floor, within the outline and under the
// painted piece's top, one strip on each floor side of every wall, dark at
// the wall and clear at its far edge; an empty cell and the outside get none.
TEST(LevelMeshes, TheWallShadeLiesOnTheFloorBesideEveryWall) {
    struct Case {
        const char* name;
        std::vector<std::string> picture;
        int strips;
    };
    // Two cells: the outline (top, bottom, left, right) and both sides of
    // the wall between them. With a hole: the L's outline is six runs and
    // the hole's two sides face the L only.
    const Case cases[] = {{"two regions", {"rb"}, 6}, {"a hole", {"rr", "r."}, 6}};
    const LevelMeshes::MouldLook look;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LevelBlueprint blueprint = LevelBuilder::Build(Picture(c.picture));
        ASSERT_TRUE(blueprint.wallShade);
        const Mesh& shade = *blueprint.wallShade;
        ExpectWoundOutward(shade);
        ASSERT_EQ(shade.vertices.size(), static_cast<std::size_t>(4 * c.strips));
        const float half = LevelDimensions::kWallThickness * 0.5f;
        const Bounds& box = shade.bounds();
        EXPECT_GE(box.min().x, -0.5f * blueprint.size.x - 1e-5f);
        EXPECT_LE(box.max().x, 0.5f * blueprint.size.x + 1e-5f);
        EXPECT_GE(box.min().z, -0.5f * blueprint.size.y - 1e-5f);
        EXPECT_LE(box.max().z, 0.5f * blueprint.size.y + 1e-5f);
        EXPECT_GT(box.min().y, LevelDimensions::kFloorTop);
        EXPECT_LT(box.max().y, LevelDimensions::kPaintY + LevelDimensions::kFilledThickness);
        int dark = 0;
        for (std::size_t i = 0; i < shade.vertices.size(); ++i) {
            const Vector3 at = shade.vertices[i];
            // Nothing over the empty cell (the lower right one).
            EXPECT_FALSE(c.picture.size() > 1 && at.x > half && at.z < -half) << i;
            const float alpha = shade.colors[i].a;
            EXPECT_TRUE(std::abs(alpha - look.footShade) < 1e-6f || alpha == 0.0f) << alpha;
            dark += alpha > 0.0f ? 1 : 0;
        }
        EXPECT_EQ(dark, 2 * c.strips);
    }
}

TEST(LevelBuilder, AreasGetTheirColourCapacityAndTriggersOverTheirCells) {
    LevelData level = Picture({"rrr", "r..", "rbb"});
    level.coins = {{1, 0}};
    const LevelBlueprint blueprint = LevelBuilder::Build(level);
    ASSERT_EQ(blueprint.areas.size(), 2u);
    const LevelAreaBlueprint& red = blueprint.areas[0];
    EXPECT_EQ(red.name, "Area_1");
    EXPECT_EQ(red.cellCount, 5);
    EXPECT_FLOAT_EQ(red.colour.r, 1.0f);
    ASSERT_EQ(red.triggers.size(), 2u);
    float covered = 0.0f;
    for (const Bounds& box : red.triggers) {
        covered += box.size().x * box.size().z;
        // From the floor to the walls' top: a landed ball is inside.
        EXPECT_NEAR(box.min().y, LevelDimensions::kFloorTop, 1e-6f);
        EXPECT_NEAR(box.max().y, LevelDimensions::kWallTop, 1e-6f);
        EXPECT_GT(blueprint.landingHeight, box.min().y);
    }
    EXPECT_NEAR(covered, 5 * 0.25f * 0.25f, 1e-5f);
    // The top row is the far one (+z); the level's centre is its origin.
    EXPECT_NEAR(red.triggers[0].center.z, 0.25f, 1e-5f);
    EXPECT_EQ(blueprint.TotalBalls(), blueprint.areas[0].capacity + blueprint.areas[1].capacity);
    ASSERT_EQ(blueprint.coins.size(), 1u);
    EXPECT_NEAR(blueprint.coins[0].x, 0.0f, 1e-5f);
    EXPECT_NEAR(blueprint.coins[0].z, 0.25f, 1e-5f);
}

// Without a pose in the file, the camera looks down at the mould from the
// player's side, further away for a larger picture.
TEST(LevelBuilder, TheDefaultCameraFramesTheMouldFromTheFront) {
    const LevelCameraPose small = LevelBuilder::FramingPose({1.5f, 1.5f});
    const LevelCameraPose large = LevelBuilder::FramingPose({4.0f, 4.0f});
    EXPECT_LT(small.position.z, 0.0f);
    EXPECT_GT(small.position.y, 0.0f);
    EXPECT_GT(large.position.magnitude(), small.position.magnitude());
    EXPECT_FLOAT_EQ(small.rotation.x, LevelBuilder::kCameraPitch);
    // The picture's width fits across the portrait view at the mould.
    const float halfWidth =
        std::tan(LevelBuilder::kCameraFieldOfView * 0.5f * 3.14159265f / 180.0f) *
        LevelBuilder::kPortraitAspect * large.position.magnitude();
    EXPECT_GT(halfWidth, 2.0f);
}

}  // namespace
