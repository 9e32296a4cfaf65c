#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/raycast_hit.h"
#include "services/paint/paint_decal.h"
#include "services/paint/paint_sphere.h"
#include "tests/services/paint/paint_fixture.h"

using namespace engine;

namespace {

constexpr Color32 kWhite{255, 255, 255, 255};
constexpr Color32 kRed{255, 0, 0, 255};

// The falloff the painters promise: full strength within hardness x radius,
// then a straight fade to nothing at the edge.
float ExpectedStrength(float distance, float radius, float hardness) {
    if (distance > radius) return 0.0f;
    if (distance <= hardness * radius) return 1.0f;
    return (radius - distance) / (radius - hardness * radius);
}

// Checks every texel against an opaque red spot at `centre` over white: a
// texel beyond the radius is untouched, one within it is red by the brush's
// strength there (to the rounding of one step).
void ExpectSpot(PaintableTexture& paintable, const TexelToWorld& world, Vector3 centre,
                float radius, float hardness) {
    int painted = 0;
    for (int y = 0; y < kTexels; ++y) {
        for (int x = 0; x < kTexels; ++x) {
            const Color32 texel = paintable.keptPixels()[static_cast<std::size_t>(y) * kTexels + x];
            const float strength =
                ExpectedStrength(Vector3::Distance(world(x, y), centre), radius, hardness);
            SCOPED_TRACE("texel " + std::to_string(x) + "," + std::to_string(y));
            if (strength == 0.0f) {
                ASSERT_EQ(texel, kWhite);
                continue;
            }
            ASSERT_EQ(texel.r, 255);
            ASSERT_EQ(texel.a, 255);
            ASSERT_NEAR(texel.g, 255.0f * (1.0f - strength), 1.0f);
            ASSERT_EQ(texel.g, texel.b);
            painted += texel == kWhite ? 0 : 1;
        }
    }
    EXPECT_GT(painted, 0);
}

PaintPoint At(Vector3 position) {
    PaintPoint point;
    point.position = position;
    return point;
}

// A projector above the square looking straight down into it.
PaintPoint FromAbove(Vector3 position) {
    PaintPoint point = At(position);
    point.rotation = Quaternion::LookRotation(Vector3::down(), Vector3::forward());
    return point;
}

class SpherePainting : public PaintTest {
protected:
    PaintSphere* Painter(float radius, float hardness, Color color = Color::red()) {
        auto* painter = GameObject::Create("painter")->AddComponent<PaintSphere>();
        painter->radius = radius;
        painter->hardness = hardness;
        painter->color = color;
        return painter;
    }
};

TEST_F(SpherePainting, ASpotChangesExactlyTheTexelsWithinTheBrush) {
    struct Case {
        Vector2 uv;
        float radius;
        float hardness;
    };
    const std::vector<Case> cases = {
        {{0.5f, 0.5f}, 0.05f, 1.0f}, {{0.5f, 0.5f}, 0.2f, 1.0f},   {{0.5f, 0.5f}, 0.2f, 0.5f},
        {{0.5f, 0.5f}, 0.3f, 0.0f},  {{0.3f, 0.61f}, 0.12f, 0.8f}, {{0.05f, 0.95f}, 0.25f, 1.0f},
        {{1.0f, 0.0f}, 0.4f, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("uv " + std::to_string(c.uv.x) + "," + std::to_string(c.uv.y) + " radius " +
                     std::to_string(c.radius) + " hardness " + std::to_string(c.hardness));
        PaintableTexture* paintable = Paintable("square", Square());
        const Vector3 centre(c.uv.x, 0.0f, c.uv.y);
        EXPECT_TRUE(Painter(c.radius, c.hardness)->PaintAt(At(centre)));
        ExpectSpot(*paintable, SquareTexel, centre, c.radius, c.hardness);
        EXPECT_EQ(paintable->texture()->pixels(), paintable->keptPixels());
        Runtime::Reset();
    }
}

TEST_F(SpherePainting, ASpotOverAUvSeamPaintsBothSidesByWorldDistance) {
    PaintableTexture* paintable = Paintable("seamed", SeamedSquare());
    const Vector3 centre(0.47f, 0.0f, 0.5f);
    Painter(0.15f, 1.0f)->PaintAt(At(centre));
    ExpectSpot(*paintable, SeamedTexel, centre, 0.15f, 1.0f);
    // Both islands carry paint: the texels at u near 1 and at u near 0.
    const auto row = paintable->keptPixels().begin() + (kTexels / 2) * kTexels;
    EXPECT_EQ(row[kTexels - 1], kRed);
    EXPECT_EQ(row[0], kRed);
    EXPECT_EQ(row[kTexels / 2], kWhite);
}

// With bilinear filtering the texels just outside a uv island show at its
// border, so a spot at the border paints them too, but never texels that
// belong to another island and never a second column.
TEST_F(SpherePainting, ASpotAtAnIslandsBorderPaintsItsGutterTexelsOnly) {
    auto mesh = Square();
    for (Vector2& uv : mesh->uv) uv.x *= 0.5f;  // the left half of the texture
    PaintableTexture* paintable = Paintable("half", mesh);
    Painter(0.1f, 1.0f)->PaintAt(At({1.0f, 0.0f, 0.5f}));
    const auto texel = [&](int x, int y) {
        return paintable->keptPixels()[static_cast<std::size_t>(y) * kTexels + x];
    };
    const int row = kTexels / 2;
    EXPECT_EQ(texel(kTexels / 2 - 1, row), kRed) << "the island's last column";
    EXPECT_EQ(texel(kTexels / 2, row), kRed) << "its gutter";
    EXPECT_EQ(texel(kTexels / 2 + 1, row), kWhite) << "beyond the gutter";
    EXPECT_EQ(texel(kTexels / 2, row + 6), kWhite) << "gutter beyond the spot's reach";
}

TEST_F(SpherePainting, GutterTexelsBetweenTouchingIslandsBelongToTheirOwnIsland) {
    // The seamed square's islands touch at u = 0.5: a spot at world x = 0
    // (the left island's edge at u = 0.5) must not colour the right
    // island's texels there, which lie at world x near 1.
    PaintableTexture* paintable = Paintable("seamed", SeamedSquare());
    Painter(0.05f, 1.0f)->PaintAt(At({0.0f, 0.0f, 0.5f}));
    ExpectSpot(*paintable, SeamedTexel, {0.0f, 0.0f, 0.5f}, 0.05f, 1.0f);
}

TEST_F(SpherePainting, ARayHitPaintsTheHitMeshAcrossItsSeamAndNoOtherMesh) {
    PaintableTexture* paintable = Paintable("seamed", SeamedSquare());
    paintable->gameObject()->AddComponent<MeshCollider>();
    // Another paintable piece within reach of the spot but not hit.
    PaintableTexture* beside = Paintable("beside", Square());
    beside->transform()->SetPosition({0.0f, 0.05f, 0.0f});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0.53f, 2.0f, 0.5f}, Vector3::down(), hit));
    ASSERT_EQ(hit.collider->gameObject(), paintable->gameObject());

    EXPECT_TRUE(Painter(0.15f, 1.0f)->PaintAt(hit, At({})));
    ExpectSpot(*paintable, SeamedTexel, {0.53f, 0.0f, 0.5f}, 0.15f, 1.0f);
    EXPECT_EQ(beside->keptPixels(), Unpainted());
}

TEST_F(SpherePainting, AHitOnAnObjectWithoutPaintPaintsNothing) {
    GameObject* plain = GameObject::Create("plain");
    plain->AddComponent<MeshFilter>()->mesh = Square();
    plain->AddComponent<MeshCollider>();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0.5f, 2.0f, 0.5f}, Vector3::down(), hit));
    EXPECT_FALSE(Painter(0.2f, 1.0f)->PaintAt(hit, At({})));
}

TEST_F(SpherePainting, BlendingAndPressureDecideHowMuchOfTheColourLands) {
    struct Case {
        const char* name;
        PaintBlend blend;
        Color color;
        float pressure;
        Color32 expected;
    };
    const std::vector<Case> cases = {
        {"opaque over", PaintBlend::Alpha, Color::red(), 1.0f, {255, 0, 0, 255}},
        {"half pressure", PaintBlend::Alpha, Color::red(), 0.5f, {255, 128, 128, 255}},
        {"translucent over", PaintBlend::Alpha, {1, 0, 0, 0.5f}, 1.0f, {255, 128, 128, 255}},
        {"translucent replace", PaintBlend::Replace, {1, 0, 0, 0.5f}, 1.0f, {255, 0, 0, 128}},
        {"no pressure", PaintBlend::Alpha, Color::red(), 0.0f, {255, 255, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PaintableTexture* paintable = Paintable("square", Square());
        PaintSphere* painter = Painter(0.1f, 1.0f, c.color);
        painter->blend = c.blend;
        PaintPoint point = At({0.5f, 0.0f, 0.5f});
        point.pressure = c.pressure;
        painter->PaintAt(point);
        const Color32 middle = paintable->keptPixels()[(kTexels / 2) * kTexels + kTexels / 2];
        EXPECT_NEAR(middle.r, c.expected.r, 1);
        EXPECT_NEAR(middle.g, c.expected.g, 1);
        EXPECT_NEAR(middle.b, c.expected.b, 1);
        EXPECT_NEAR(middle.a, c.expected.a, 1);
        Runtime::Reset();
    }
}

TEST_F(SpherePainting, TheTextureIsMarkedChangedOnlyWhenPaintChangedIt) {
    PaintableTexture* paintable = Paintable("square", Square());
    PaintSphere* painter = Painter(0.1f, 1.0f);
    const std::uint64_t fresh = paintable->texture()->version();

    EXPECT_FALSE(painter->PaintAt(At({5.0f, 0.0f, 5.0f})));
    EXPECT_EQ(paintable->texture()->version(), fresh) << "a spot that misses the mesh";
    PaintPoint noPressure = At({0.5f, 0.0f, 0.5f});
    noPressure.pressure = 0.0f;
    EXPECT_FALSE(painter->PaintAt(noPressure));
    EXPECT_EQ(paintable->texture()->version(), fresh) << "a spot without pressure";

    EXPECT_TRUE(painter->PaintAt(At({0.5f, 0.0f, 0.5f})));
    const std::uint64_t painted = paintable->texture()->version();
    EXPECT_NE(painted, fresh);

    EXPECT_FALSE(painter->PaintAt(At({0.5f, 0.0f, 0.5f})));
    EXPECT_EQ(paintable->texture()->version(), painted) << "the same opaque spot again";
    paintable->Clear();
    EXPECT_NE(paintable->texture()->version(), painted);
    const std::uint64_t cleared = paintable->texture()->version();
    paintable->Clear();
    EXPECT_EQ(paintable->texture()->version(), cleared) << "clearing what is clear";
}

TEST_F(SpherePainting, APreviewShowsForOneFrameAndIsNeverKept) {
    PaintableTexture* paintable = Paintable("square", Square());
    paintable->SetSaveName("preview");
    PaintPoint preview = At({0.5f, 0.0f, 0.5f});
    preview.preview = true;
    PaintSphere* painter = Painter(0.1f, 1.0f);

    ASSERT_TRUE(painter->PaintAt(preview));
    EXPECT_TRUE(paintable->previewShowing());
    EXPECT_NE(paintable->texture()->pixels(), Unpainted());
    EXPECT_EQ(paintable->keptPixels(), Unpainted());
    ASSERT_TRUE(paintable->Save());

    PlayerLoop::RunFrames(1);
    EXPECT_FALSE(paintable->previewShowing());
    EXPECT_EQ(paintable->texture()->pixels(), Unpainted());

    // The next spot takes the place of a preview still showing.
    painter->PaintAt(preview);
    painter->color = Color::blue();
    painter->PaintAt(At({0.2f, 0.0f, 0.2f}));
    EXPECT_FALSE(paintable->previewShowing());
    EXPECT_EQ(paintable->texture()->pixels(), paintable->keptPixels());
    EXPECT_EQ(paintable->keptPixels()[(kTexels / 2) * kTexels + kTexels / 2], kWhite);

    PaintableTexture* copy = Paintable("copy", Square());
    copy->SetSaveName("preview");
    EXPECT_TRUE(copy->Load());
    EXPECT_EQ(copy->keptPixels(), Unpainted()) << "the preview was saved";
}

TEST_F(SpherePainting, TheRendererShowsThePaint) {
    PaintableTexture* paintable = Paintable("square", Square());
    Painter(0.1f, 1.0f)->PaintAt(At({0.5f, 0.0f, 0.5f}));
    auto* renderer = paintable->GetComponent<MeshRenderer>();
    EXPECT_EQ(renderer->material()->mainTexture.get(), paintable->texture());
}

TEST_F(SpherePainting, ACopyOfAPaintedPieceHasPaintOfItsOwn) {
    PaintableTexture* original = Paintable("square", Square());
    original->SetSaveName("piece");
    Painter(0.2f, 1.0f)->PaintAt(At({0.5f, 0.0f, 0.5f}));
    GameObject* copyObject = Object::Instantiate(original->gameObject());
    copyObject->transform()->SetPosition({5.0f, 0.0f, 0.0f});
    auto* copy = copyObject->GetComponent<PaintableTexture>();
    PlayerLoop::RunFrames(1);

    const Texture2D* shown =
        copyObject->GetComponent<MeshRenderer>()->material()->mainTexture.get();
    EXPECT_NE(shown, original->texture()) << "the copy shows its original's paint";
    EXPECT_EQ(shown, copy->texture());
    EXPECT_EQ(copy->saveName(), "piece");
    EXPECT_EQ(copy->keptPixels(), Unpainted());
    const std::vector<Color32> originalPaint = original->keptPixels();
    Painter(0.2f, 1.0f, Color::blue())->PaintAt(At({5.5f, 0.0f, 0.5f}));
    EXPECT_NE(copy->keptPixels(), Unpainted());
    EXPECT_EQ(original->keptPixels(), originalPaint);
}

using DecalPainting = SpherePainting;

TEST_F(DecalPainting, ADecalPaintsADiscOnTheFacingSurfaceOnly) {
    PaintableTexture* paintable = Paintable("square", Square());
    auto* decal = GameObject::Create("decal")->AddComponent<PaintDecal>();
    decal->radius = 0.2f;
    decal->color = Color::red();

    // From below the square faces away: nothing.
    PaintPoint fromBelow = At({0.5f, 0.0f, 0.5f});
    fromBelow.rotation = Quaternion::LookRotation(Vector3::up(), Vector3::forward());
    EXPECT_FALSE(decal->PaintAt(fromBelow));
    // Too far in front of the surface: nothing.
    EXPECT_FALSE(decal->PaintAt(FromAbove({0.5f, 0.3f, 0.5f})));

    // Above it, a little off the surface, the disc lands as if the spot were
    // on it.
    EXPECT_TRUE(decal->PaintAt(FromAbove({0.5f, 0.1f, 0.5f})));
    ExpectSpot(*paintable, SquareTexel, {0.5f, 0.0f, 0.5f}, 0.2f, 1.0f);
}

TEST_F(DecalPainting, ADecalAtARayHitUsesTheHitPoint) {
    PaintableTexture* paintable = Paintable("square", Square());
    paintable->gameObject()->AddComponent<MeshCollider>();
    auto* decal = GameObject::Create("decal")->AddComponent<PaintDecal>();
    decal->radius = 0.1f;
    decal->color = Color::red();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0.3f, 2.0f, 0.7f}, Vector3::down(), hit));
    EXPECT_TRUE(decal->PaintAt(hit, FromAbove({})));
    ExpectSpot(*paintable, SquareTexel, {0.3f, 0.0f, 0.7f}, 0.1f, 1.0f);
}

}  // namespace
