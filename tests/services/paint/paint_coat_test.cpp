/*
 * Checks the Coat blend of PaintSphere together with FinishCoat of the painted texture. Spots of
 * an open coat mix by their strength at each texel, whatever their order; FinishCoat then fills
 * the bare texels of the islands they touched and closes the coat. Paint laid after that replaces
 * what is there instead of mixing with it. The tests work out the expected colour of each texel
 * from distances and compare it with the kept pixels, which leave previews out.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "services/paint/paint_sphere.h"
#include "tests/services/paint/paint_fixture.h"

using namespace engine;

namespace {

constexpr Color32 kWhite{255, 255, 255, 255};
constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kBlue{0, 0, 255, 255};
constexpr Color32 kGreen{0, 255, 0, 255};

// The falloff of a brush that fades from its centre (hardness 0).
float Falloff(float distance, float radius) {
    // With radius 0.2, a texel 0.05 away gets 1 - 0.25 = 0.75, and one at 0.2 or beyond gets 0.
    return distance >= radius ? 0.0f : 1.0f - distance / radius;
}

// The unit square split in two quads that lie apart on the texture: the
// world's left half on u 0..0.25, its right half on u 0.75..1; the texels
// between them are never shown.
std::shared_ptr<Mesh> ApartIslands() {
    auto mesh = std::make_shared<Mesh>();
    // The two corners on the middle edge appear twice, since they need u 0.25 for the left quad
    // and u 0.75 for the right. The quads share no vertex index, which makes them separate
    // islands.
    mesh->vertices = {{0, 0, 0},    {0.5f, 0, 0}, {0, 0, 1},    {0.5f, 0, 1},
                      {0.5f, 0, 0}, {1, 0, 0},    {0.5f, 0, 1}, {1, 0, 1}};
    mesh->uv = {{0, 0}, {0.25f, 0}, {0, 1}, {0.25f, 1}, {0.75f, 0}, {1, 0}, {0.75f, 1}, {1, 1}};
    mesh->triangles = {0, 2, 1, 2, 3, 1, 4, 6, 5, 6, 7, 5};
    return mesh;
}

class CoatPainting : public PaintTest {
protected:
    PaintSphere* Brush(float radius, float hardness) {
        auto* painter = GameObject::Create("coat")->AddComponent<PaintSphere>();
        painter->radius = radius;
        painter->hardness = hardness;
        painter->blend = PaintBlend::Coat;
        return painter;
    }
    // Sets the colour anew for each spot, so one brush can lay several colours in the same coat.
    static void Spot(PaintSphere& brush, Color colour, Vector3 at, bool preview = false) {
        brush.color = colour;
        PaintPoint point;
        point.position = at;
        point.preview = preview;
        brush.PaintAt(point);
    }
    static Color32 Texel(PaintableTexture& paint, int x, int y) {
        // Rows lie one after another. The cast comes first so that the product is computed in the
        // index type.
        return paint.keptPixels()[static_cast<std::size_t>(y) * kTexels + x];
    }
};

TEST_F(CoatPainting, OverlappingSpotsOfOneColourShowItWholeWithoutAFringe) {
    PaintableTexture* paint = Paintable("square", Square());
    PaintSphere* brush = Brush(0.2f, 0.0f);
    const std::vector<Vector3> spots = {{0.3f, 0, 0.4f}, {0.45f, 0, 0.5f}, {0.6f, 0, 0.45f}};
    for (const Vector3& at : spots) Spot(*brush, Color::red(), at);
    for (int y = 0; y < kTexels; ++y) {
        for (int x = 0; x < kTexels; ++x) {
            SCOPED_TRACE("texel " + std::to_string(x) + "," + std::to_string(y));
            // The faintest touch counts: a texel 0.19 from a centre has a strength of only 0.05
            // and must still be pure red, because the mean of a single colour is that colour.
            const bool reached = std::any_of(spots.begin(), spots.end(), [&](Vector3 at) {
                return Falloff(Vector3::Distance(SquareTexel(x, y), at), 0.2f) > 0.0f;
            });
            ASSERT_EQ(Texel(*paint, x, y), reached ? kRed : kWhite);
        }
    }
}

TEST_F(CoatPainting, WhereTwoColoursOverlapATexelShowsTheirMeanByStrengthInAnyOrder) {
    // The centres are one radius apart, so the circles overlap between them. A texel at x 0.45 on
    // their line has red 1 - 0.1/0.3 = 2/3 and blue 1 - 0.2/0.3 = 1/3, which gives r 170 and b 85.
    const Vector3 redAt(0.35f, 0, 0.5f), blueAt(0.65f, 0, 0.5f);
    std::vector<Color32> first;
    for (const bool redFirst : {true, false}) {
        SCOPED_TRACE(redFirst ? "red first" : "blue first");
        PaintableTexture* paint = Paintable("square", Square());
        PaintSphere* brush = Brush(0.3f, 0.0f);
        if (redFirst) Spot(*brush, Color::red(), redAt);
        Spot(*brush, Color::blue(), blueAt);
        if (!redFirst) Spot(*brush, Color::red(), redAt);
        for (int y = 0; y < kTexels; ++y) {
            for (int x = 0; x < kTexels; ++x) {
                const float red = Falloff(Vector3::Distance(SquareTexel(x, y), redAt), 0.3f);
                const float blue = Falloff(Vector3::Distance(SquareTexel(x, y), blueAt), 0.3f);
                // Neither spot reaches this texel, and the shares below would divide by zero.
                if (red + blue == 0.0f) continue;
                SCOPED_TRACE("texel " + std::to_string(x) + "," + std::to_string(y));
                const Color32 texel = Texel(*paint, x, y);
                ASSERT_NEAR(texel.r, 255.0f * red / (red + blue), 1.0f);
                ASSERT_NEAR(texel.b, 255.0f * blue / (red + blue), 1.0f);
                ASSERT_EQ(texel.g, 0);
                ASSERT_EQ(texel.a, 255);
            }
        }
        if (redFirst) {
            first = paint->keptPixels();
        } else {
            // Compared exactly, unlike the checks above, which allow one step of rounding.
            EXPECT_EQ(paint->keptPixels(), first);
        }
        // Drops this pass's square and brush. The pixels in first are a copy and outlive them.
        Runtime::Reset();
    }
}

// The gaps of a coat take the colour of the nearest spot; an island no spot
// touched, the gutter of the other island and the texels the mesh never
// shows keep no paint.
TEST_F(CoatPainting, FinishingACoatFillsTheGapsOfItsIslandFromTheNearestSpot) {
    PaintableTexture* paint = Paintable("apart", ApartIslands());
    // Small spots leave most of the left island bare for FinishCoat to fill. Both lie at world x
    // below 0.5, so the right island gets none.
    PaintSphere* brush = Brush(0.04f, 0.5f);
    Spot(*brush, Color::red(), {0.1f, 0, 0.2f});
    Spot(*brush, Color::blue(), {0.35f, 0, 0.8f});
    EXPECT_TRUE(paint->FinishCoat());
    EXPECT_FALSE(paint->FinishCoat()) << "the coat is over";
    const int islandEnd = kTexels / 4;
    for (int y = 0; y < kTexels; ++y) {
        for (int x = 0; x < kTexels; ++x) {
            SCOPED_TRACE("texel " + std::to_string(x) + "," + std::to_string(y));
            const Color32 texel = Texel(*paint, x, y);
            // Takes in the unused gap as well as the untouched right island.
            if (x > islandEnd) {
                ASSERT_EQ(texel, kWhite);
                continue;
            }
            if (x == islandEnd) continue;  // the island's gutter, either colour
            // The island maps the world's left half onto a quarter of the
            // texture's width: distances on the texture are squeezed in x.
            const auto onTexture = [&](Vector3 at) {
                // Compares texel centres with the spots in texture units. World x 0.5 maps to u
                // 0.25, hence the factor 0.5: the red spot at x 0.1 sits at u 0.05. World z is v
                // unchanged.
                const float dx = (static_cast<float>(x) + 0.5f) / kTexels - at.x * 0.5f;
                const float dy = (static_cast<float>(y) + 0.5f) / kTexels - at.z;
                return std::sqrt(dx * dx + dy * dy);
            };
            const float toRed = onTexture({0.1f, 0, 0.2f}), toBlue = onTexture({0.35f, 0, 0.8f});
            ASSERT_TRUE(texel == kRed || texel == kBlue);
            // Close to the border between the two colours either one passes; the nearer spot must
            // win once the distances differ by more than two texels.
            if (std::abs(toRed - toBlue) > 2.0f / kTexels) {
                ASSERT_EQ(texel, toRed < toBlue ? kRed : kBlue);
            }
        }
    }
}

TEST_F(CoatPainting, ACoatOnATextureOfAnyShapeCoversItsMeshWhole) {
    struct Case {
        int width, height;
    };
    // A wide, a tall and a one-column texture. On 1 x 7 a texel is 1/7 high, more than the spot's
    // width of 0.1, so the spot reaches at most one texel centre and FinishCoat has to supply the
    // rest.
    for (const Case c : {Case{40, 12}, Case{9, 33}, Case{1, 7}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        PaintableTexture* paint = Paintable("square", Square());
        paint->width = c.width;
        paint->height = c.height;
        Spot(*Brush(0.05f, 1.0f), Color::blue(), {0.5f, 0, 0.1f});
        paint->FinishCoat();
        const std::vector<Color32> blue(static_cast<std::size_t>(c.width) * c.height, kBlue);
        EXPECT_EQ(paint->keptPixels(), blue);
        Runtime::Reset();
    }
}

TEST_F(CoatPainting, ALaterCoatChangesOnlyWhereItLandsAndWhatIsStillUnpainted) {
    PaintableTexture* paint = Paintable("apart", ApartIslands());
    PaintSphere* brush = Brush(0.05f, 1.0f);
    Spot(*brush, Color::red(), {0.2f, 0, 0.5f});
    paint->FinishCoat();
    // A copy taken between the coats: red on the left island, white elsewhere. It tells below
    // which texels were already painted.
    const std::vector<Color32> red = paint->keptPixels();
    // Lands exactly on the old red spot. That coat is finished, so green has to replace the red
    // rather than average with it.
    Spot(*brush, Color::green(), {0.2f, 0, 0.5f});
    Spot(*brush, Color::blue(), {0.8f, 0, 0.5f});
    EXPECT_TRUE(paint->FinishCoat());
    for (std::size_t texel = 0; texel < red.size(); ++texel) {
        SCOPED_TRACE("texel " + std::to_string(texel));
        const Color32 now = paint->keptPixels()[texel];
        if (red[texel] == kWhite) {
            // The right island, bare until the blue spot: blue all over.
            ASSERT_TRUE(now == kWhite || now == kBlue);
        } else {
            ASSERT_TRUE(now == kRed || now == kGreen) << "never a mix with the old coat";
        }
    }
    EXPECT_EQ(Texel(*paint, 3, kTexels / 2), kGreen) << "under the green spot";
    // On the left island but out of the green spot's reach: already painted, so the second
    // FinishCoat leaves it.
    EXPECT_EQ(Texel(*paint, 0, 0), kRed);
    EXPECT_EQ(Texel(*paint, kTexels - 1, kTexels - 1), kBlue);
    // Halfway across the texture, in the gap that neither island uses.
    EXPECT_EQ(Texel(*paint, kTexels / 2, kTexels / 2), kWhite);
}

TEST_F(CoatPainting, APreviewShowsOnTopOfTheCoatAndIsNeverMixedIntoIt) {
    const Vector3 at(0.5f, 0, 0.5f);
    PaintableTexture* reference = Paintable("reference", Square());
    PaintSphere* brush = Brush(0.2f, 0.0f);
    Spot(*brush, Color::red(), at);
    Spot(*brush, Color::blue(), at + Vector3(0.1f, 0, 0));
    // The same two real spots without a preview, copied before the reset removes the square they
    // were painted on.
    const std::vector<Color32> expected = reference->keptPixels();
    Runtime::Reset();

    PaintableTexture* paint = Paintable("square", Square());
    brush = Brush(0.2f, 0.0f);
    Spot(*brush, Color::red(), at);
    // A preview in the very place of the red spot, where any green mixed into the coat would show
    // most.
    Spot(*brush, Color::green(), at, true);
    EXPECT_TRUE(paint->previewShowing());
    // The texture on show carries the preview while the kept pixels do not.
    EXPECT_NE(paint->texture()->pixels(), paint->keptPixels());
    Spot(*brush, Color::blue(), at + Vector3(0.1f, 0, 0));
    EXPECT_EQ(paint->keptPixels(), expected);
    // The next real spot takes the preview away, so shown and kept pixels agree again.
    EXPECT_EQ(paint->texture()->pixels(), expected);
}

TEST_F(CoatPainting, ClearingOrLoadingEndsTheCoat) {
    PaintableTexture* paint = Paintable("square", Square());
    paint->SetSaveName("coat");
    PaintSphere* brush = Brush(0.1f, 1.0f);
    for (const bool load : {false, true}) {
        SCOPED_TRACE(load ? "load" : "clear");
        Spot(*brush, Color::red(), {0.5f, 0, 0.5f});
        if (load) {
            // A load that finds nothing still wipes the paint and ends the coat, as the checks
            // after it require.
            EXPECT_FALSE(paint->Load()) << "nothing saved";
        } else {
            paint->Clear();
        }
        EXPECT_FALSE(paint->FinishCoat());
        EXPECT_EQ(paint->keptPixels(), Unpainted());
        // A spot after it mixes with nothing that came before.
        Spot(*brush, Color::blue(), {0.5f, 0, 0.5f});
        // The red spot lay in the same place with the same strength, so a coat still open would
        // give about half red and half blue here.
        EXPECT_EQ(Texel(*paint, kTexels / 2, kTexels / 2), kBlue);
        // Leaves neither paint nor an open coat for the next pass.
        paint->Clear();
    }
}

}  // namespace
