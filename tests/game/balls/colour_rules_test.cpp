#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/player_loop.h"
#include "engine/core/runtime.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "game/balls/helper_script.h"
#include "game/balls/update_verts_color.h"
#include "game/util/min_max_float.h"

using namespace engine;
using namespace game;

namespace {

TEST(ColourRules, MatchComparesEightBitRgbWhileEqualityIsExact) {
    struct Case {
        const char* name;
        Color a;
        Color b;
        bool match;
        bool equal;
    };
    const Case cases[] = {
        {"same colour", {1, 0.5f, 0, 1}, {1, 0.5f, 0, 1}, true, true},
        {"alpha ignored by the match only", {1, 0.5f, 0, 1}, {1, 0.5f, 0, 0.2f}, true, false},
        {"0.50196 and 0.5 are both 128", {0.50196f, 0, 0, 1}, {0.5f, 0, 0, 1}, true, false},
        {"0.498 is 127", {0.498f, 0, 0, 1}, {0.5f, 0, 0, 1}, false, false},
        {"above one saturates", {1.3f, 0, 0, 1}, {1, 0, 0, 1}, true, false},
        {"below zero saturates", {0, -0.2f, 0, 1}, {0, 0, 0, 1}, true, false},
        {"green differs", {0, 0.2f, 0, 1}, {0, 0.3f, 0, 1}, false, false},
        {"blue differs", {0, 0, 0.2f, 1}, {0, 0, 0.3f, 1}, false, false},
        {"within the exact tolerance",
         {0.4f, 0.4f, 0.4f, 1},
         {0.400001f, 0.4f, 0.4f, 1},
         true,
         true},
        {"just past the exact tolerance",
         {0.4f, 0.4f, 0.4f, 1},
         {0.40002f, 0.4f, 0.4f, 1},
         true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HelperScript::ColorMatchs(c.a, c.b), c.match);
        EXPECT_EQ(HelperScript::ColorMatchs(c.b, c.a), c.match);
        EXPECT_EQ(HelperScript::ColorsEqual(c.a, c.b), c.equal);
        EXPECT_EQ(HelperScript::ColorsEqual(c.b, c.a), c.equal);
    }
}

TEST(ColourRules, TheCodeIsSixHexDigitsRoundedHalfToEven) {
    EXPECT_EQ(HelperScript::ColorCode({1, 0.5f, 0, 1}), "FF8000");  // 127.5 gives 128
    EXPECT_EQ(HelperScript::ColorCode({0.50196f, 0.498f, 1.3f, 0}), "807FFF");
    EXPECT_EQ(HelperScript::ColorCode({-0.2f, 0.0f, 0.1f, 1}), "00001A");
}

TEST(ColourRules, ThePaletteLookupsTakeTheFirstMaterialOfTheirRule) {
    const auto near = Material::Create({0.50196f, 0, 0, 1});
    const auto exact = Material::Create({0.5f, 0, 0, 1});
    const auto other = Material::Create({0, 0, 1, 1});
    const std::vector<std::shared_ptr<Material>> palette = {other, near, exact};
    EXPECT_EQ(HelperScript::FirstMatchingMaterial(palette, {0.5f, 0, 0, 1}), near);
    EXPECT_EQ(HelperScript::FirstEqualMaterial(palette, {0.5f, 0, 0, 1}), exact);
    EXPECT_EQ(HelperScript::FirstMatchingMaterial(palette, {0, 1, 0, 1}), nullptr);
    EXPECT_EQ(HelperScript::FirstEqualMaterial({}, {0.5f, 0, 0, 1}), nullptr);
}

TEST(MinMaxFloatTest, InterpolatesScalesAndPrints) {
    const MinMaxFloat range(2.0f, 6.0f);
    struct Case {
        float value;
        float lerp;
        float unclamped;
        float scale;
    };
    for (const Case& c : {Case{-0.5f, 2.0f, 0.0f, 0.0f}, Case{0.25f, 3.0f, 3.0f, 0.0f},
                          Case{1.5f, 6.0f, 8.0f, 0.0f}, Case{4.0f, 6.0f, 18.0f, 0.5f},
                          Case{7.0f, 6.0f, 30.0f, 1.0f}}) {
        SCOPED_TRACE("value " + std::to_string(c.value));
        EXPECT_FLOAT_EQ(range.Lerp(c.value), c.lerp);
        EXPECT_FLOAT_EQ(range.LerpUnclamped(c.value), c.unclamped);
        EXPECT_FLOAT_EQ(range.Scale(c.value), c.scale);
    }
    EXPECT_FLOAT_EQ(range.range(), 4.0f);
    EXPECT_EQ(range.ToString(), "2 - 6");
    EXPECT_EQ(MinMaxFloat(-0.5f, 1.25f).ToString(), "-0.5 - 1.25");
    EXPECT_EQ(MinMaxFloat(0.1f, 0.3f).ToString(), "0.1 - 0.3");
}

TEST(MinMaxFloatTest, AnEmptyRangeScalesToItsEdgeInsteadOfDividingByZero) {
    const MinMaxFloat point(3.0f, 3.0f);
    EXPECT_FLOAT_EQ(point.Scale(2.0f), 0.0f);
    EXPECT_FLOAT_EQ(point.Scale(3.0f), 0.0f);
    EXPECT_FLOAT_EQ(point.Scale(4.0f), 1.0f);
    EXPECT_FLOAT_EQ(point.random(), 3.0f);
}

TEST(MinMaxFloatTest, RandomValuesStayInTheRange) {
    const MinMaxFloat range(-1.0f, 1.0f);
    for (int i = 0; i < 200; ++i) {
        const float value = range.random();
        EXPECT_GE(value, -1.0f);
        EXPECT_LE(value, 1.0f);
    }
}

TEST(UpdateVertsColorTest, ARepaintColoursEveryVertexOfTheBallsOwnMeshOnce) {
    Runtime::Reset();
    auto shared = Mesh::Sphere(0.05f, 6, 4);
    GameObject* first = GameObject::Create("Ball");
    first->AddComponent<MeshFilter>()->mesh = shared;
    auto* painter = first->AddComponent<UpdateVerts_Color>();
    GameObject* second = GameObject::Create("OtherBall");
    second->AddComponent<MeshFilter>()->mesh = shared;

    PlayerLoop::RunFrame();
    EXPECT_TRUE(shared->colors.empty()) << "nothing without a request";

    painter->newColor = Color(0.2f, 0.4f, 0.6f, 1.0f);
    painter->_UpdateColor = true;
    PlayerLoop::RunFrame();
    EXPECT_FALSE(painter->_UpdateColor);
    const Mesh& painted = *first->GetComponent<MeshFilter>()->mesh;
    ASSERT_EQ(painted.colors.size(), painted.vertices.size());
    for (const Color& color : painted.colors) EXPECT_EQ(color, painter->newColor);
    EXPECT_TRUE(shared->colors.empty()) << "the other ball keeps its colours";
    EXPECT_EQ(second->GetComponent<MeshFilter>()->mesh, shared);
    Runtime::Reset();
}

}  // namespace
