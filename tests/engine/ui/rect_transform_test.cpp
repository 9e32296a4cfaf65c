#include <vector>

#include "tests/engine/ui/ui_fixture.h"

using namespace engine;

namespace {

using RectTransformTest = UiTest;

struct LayoutCase {
    const char* label;
    UiTest::Placement placement;
    // Expected in screen pixels (1080x1920, scale 1) and in local units.
    Rect screen;
    Rect local;
};

TEST_F(RectTransformTest, PlacesRectanglesFromAnchorsPivotAndSize) {
    const std::vector<LayoutCase> cases = {
        {"centred point anchor",
         {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}},
         Rect::MinMaxRect(440, 910, 640, 1010),
         {-100, -50, 200, 100}},
        {"bottom-left corner",
         {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}},
         Rect::MinMaxRect(10, 20, 110, 70),
         {0, 0, 100, 50}},
        {"top-right corner",
         {{1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}},
         Rect::MinMaxRect(970, 1850, 1070, 1900),
         {-100, -50, 100, 50}},
        {"full stretch",
         {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}},
         Rect::MinMaxRect(0, 0, 1080, 1920),
         {-540, -960, 1080, 1920}},
        {"stretch shrunk by size delta",
         {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-10, -10}, {-40, -60}},
         Rect::MinMaxRect(10, 20, 1050, 1880),
         {-520, -930, 1040, 1860}},
        {"top bar",
         {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 200}},
         Rect::MinMaxRect(0, 1720, 1080, 1920),
         {-540, -200, 1080, 200}},
        {"pivot upper-left at a quarter anchor",
         {{0.25f, 0.75f}, {0.25f, 0.75f}, {0, 1}, {0, 0}, {100, 100}},
         Rect::MinMaxRect(270, 1340, 370, 1440),
         {0, -100, 100, 100}},
    };
    Canvas* canvas = MakeCanvas();
    for (const LayoutCase& c : cases) {
        RectTransform* rect = MakeRect(c.label, canvas->transform(), c.placement);
        ExpectRectNear(ScreenRect(rect), c.screen, c.label);
        ExpectRectNear(rect->rect(), c.local, c.label);
    }
}

TEST_F(RectTransformTest, OffsetsAreTheCornersRelativeToTheirAnchors) {
    Canvas* canvas = MakeCanvas();
    RectTransform* rect =
        MakeRect("panel", canvas->transform(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    rect->SetOffsetMin({10, 20});
    rect->SetOffsetMax({-30, -40});
    EXPECT_EQ(rect->sizeDelta(), Vector2(-40, -60));
    EXPECT_EQ(rect->anchoredPosition(), Vector2(-10, -10));
    EXPECT_EQ(rect->offsetMin(), Vector2(10, 20));
    EXPECT_EQ(rect->offsetMax(), Vector2(-30, -40));
    ExpectRectNear(ScreenRect(rect), Rect::MinMaxRect(10, 20, 1050, 1880), "after offsets");

    // A pivot change keeps anchoredPosition, so the rectangle moves.
    rect->SetPivot({0, 0});
    EXPECT_EQ(rect->anchoredPosition(), Vector2(-10, -10));
    ExpectRectNear(ScreenRect(rect), Rect::MinMaxRect(-10, -10, 1030, 1850), "after pivot");
}

TEST_F(RectTransformTest, NestedRectanglesFollowTheirParent) {
    Canvas* canvas = MakeCanvas();
    RectTransform* parent =
        MakeRect("parent", canvas->transform(), {{0, 0}, {0, 0}, {0, 0}, {100, 200}, {400, 400}});
    RectTransform* stretched =
        MakeRect("stretched", parent, {{0.5f, 0}, {1, 0.5f}, {0, 0}, {0, 0}, {0, 0}});
    RectTransform* scaled =
        MakeRect("scaled", parent, {{0.5f, 0.5f}, {0.5f, 0.5f}, {1, 0}, {0, 0}, {50, 50}});
    scaled->SetLocalScale({2, 2, 1});
    ExpectRectNear(ScreenRect(stretched), Rect::MinMaxRect(300, 200, 500, 400), "stretched");
    ExpectRectNear(ScreenRect(scaled), Rect::MinMaxRect(200, 400, 300, 500), "scaled");

    // Growing the parent moves and stretches the children at once.
    parent->SetSizeDelta({800, 400});
    EXPECT_NEAR(stretched->worldRect().xMin(), 500.0f, 1e-3f);
    EXPECT_NEAR(stretched->worldRect().xMax(), 900.0f, 1e-3f);
    EXPECT_NEAR(scaled->worldRect().xMax(), 500.0f, 1e-3f);
    EXPECT_EQ(scaled->anchoredPosition(), Vector2(0, 0));
}

TEST_F(RectTransformTest, MovingTheTransformMovesAnchoredPosition) {
    Canvas* canvas = MakeCanvas();
    RectTransform* parent =
        MakeRect("parent", canvas->transform(), {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {400, 400}});
    RectTransform* rect =
        MakeRect("moved", parent, {{1, 1}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {10, 10}});
    // The anchor is the parent's upper-right corner, (400, 400) locally.
    EXPECT_EQ(Vector2(rect->localPosition()), Vector2(400, 400));
    rect->SetLocalPosition({350, 380, 0});
    EXPECT_EQ(rect->anchoredPosition(), Vector2(-50, -20));
    rect->SetPosition({100, 100, 0});
    EXPECT_EQ(rect->anchoredPosition(), Vector2(-300, -300));
}

TEST_F(RectTransformTest, ReparentingKeepsWorldPlacementOrAnchoredPositionAsAsked) {
    Canvas* canvas = MakeCanvas();
    RectTransform* left =
        MakeRect("left", canvas->transform(), {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {200, 200}});
    RectTransform* right =
        MakeRect("right", canvas->transform(), {{0, 0}, {0, 0}, {0, 0}, {500, 0}, {300, 300}});
    RectTransform* keepsWorld =
        MakeRect("world", left, {{0, 0}, {0, 0}, {0, 0}, {10, 10}, {20, 20}});
    RectTransform* keepsLocal =
        MakeRect("local", left, {{0, 0}, {0, 0}, {0, 0}, {10, 10}, {20, 20}});

    keepsWorld->SetParent(right, true);
    keepsLocal->SetParent(right, false);
    ExpectRectNear(ScreenRect(keepsWorld), Rect::MinMaxRect(10, 10, 30, 30), "world stays");
    EXPECT_EQ(keepsWorld->anchoredPosition(), Vector2(-490, 10));
    ExpectRectNear(ScreenRect(keepsLocal), Rect::MinMaxRect(510, 10, 530, 30), "local stays");
    EXPECT_EQ(keepsLocal->anchoredPosition(), Vector2(10, 10));
}

TEST_F(RectTransformTest, EdgeInsetsPinToTheParentEdges) {
    Canvas* canvas = MakeCanvas();
    RectTransform* parent =
        MakeRect("parent", canvas->transform(), {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {400, 300}});
    RectTransform* rect = MakeRect("child", parent, {});
    rect->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 20, 50);
    rect->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Right, 30, 100);
    ExpectRectNear(ScreenRect(rect), Rect::MinMaxRect(270, 230, 370, 280), "pinned");
    rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 60);
    EXPECT_NEAR(rect->rect().width, 60.0f, 1e-4f);
}

TEST_F(RectTransformTest, InstantiatedCopyKeepsItsPlacementUnderAnotherParent) {
    Canvas* canvas = MakeCanvas();
    RectTransform* small =
        MakeRect("small", canvas->transform(), {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {200, 200}});
    RectTransform* large =
        MakeRect("large", canvas->transform(), {{0, 0}, {0, 0}, {0, 0}, {0, 500}, {600, 600}});
    RectTransform* item = MakeRect("item", small, {{1, 1}, {1, 1}, {1, 1}, {-5, -5}, {50, 50}});
    GameObject* copy = Object::Instantiate(item->gameObject(), large);
    auto* copied = copy->transformAs<RectTransform>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->anchoredPosition(), Vector2(-5, -5));
    ExpectRectNear(ScreenRect(copied), Rect::MinMaxRect(545, 1045, 595, 1095), "copy");
}

}  // namespace
