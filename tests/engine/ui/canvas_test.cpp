#include <string>
#include <vector>

#include "engine/core/screen.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/sprite_factory.h"
#include "tests/engine/ui/ui_fixture.h"

using namespace engine;

namespace {

using CanvasTest = UiTest;

struct ScaleCase {
    int width;
    int height;
    float match;
    float expectedScale;
};

TEST_F(CanvasTest, ScalesFromTheReferenceResolution) {
    const std::vector<ScaleCase> cases = {
        {540, 960, 0.0f, 0.5f},         {540, 960, 1.0f, 0.5f},      {1080, 1920, 0.0f, 1.0f},
        {1080, 1080, 0.0f, 1.0f},       {1080, 1080, 1.0f, 0.5625f}, {1080, 1080, 0.5f, 0.75f},
        {720, 1280, 0.0f, 2.0f / 3.0f},
    };
    Canvas* canvas = MakeCanvas();
    for (const ScaleCase& c : cases) {
        Screen::SetSize(c.width, c.height);
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->scaleFactor(), c.expectedScale, 1e-5f)
            << c.width << "x" << c.height << " match " << c.match;
    }
}

// Expanding keeps all of the reference on the screen, whatever its shape.
TEST_F(CanvasTest, AnExpandingCanvasTakesTheSmallerScale) {
    const std::vector<ScaleCase> cases = {
        {540, 960, 0.0f, 0.5f},  {1080, 1080, 0.0f, 0.5625f}, {1280, 900, 0.0f, 0.46875f},
        {540, 1170, 1.0f, 0.5f}, {1920, 1080, 0.0f, 0.5625f},
    };
    Canvas* canvas = MakeCanvas();
    canvas->expand = true;
    for (const ScaleCase& c : cases) {
        Screen::SetSize(c.width, c.height);
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->scaleFactor(), c.expectedScale, 1e-5f) << c.width << "x" << c.height;
        EXPECT_GE(canvas->rectTransform()->rect().width, 1080.0f - 1e-3f);
        EXPECT_GE(canvas->rectTransform()->rect().height, 1920.0f - 1e-3f);
    }
}

TEST_F(CanvasTest, ElementsLandOnScreenPixelsAtEitherResolution) {
    Canvas* canvas = MakeCanvas();
    RectTransform* full =
        MakeRect("full", canvas->transform(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    RectTransform* badge = MakeRect("badge", canvas->transform(),
                                    {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}});
    RectTransform* corner =
        MakeRect("corner", canvas->transform(), {{1, 0}, {1, 0}, {1, 0}, {-40, 40}, {100, 100}});

    Screen::SetSize(540, 960);
    ExpectRectNear(ScreenRect(full), Rect::MinMaxRect(0, 0, 540, 960), "full 540");
    ExpectRectNear(ScreenRect(badge), Rect::MinMaxRect(220, 455, 320, 505), "badge 540");
    ExpectRectNear(ScreenRect(corner), Rect::MinMaxRect(470, 20, 520, 70), "corner 540");
    EXPECT_NEAR(canvas->rectTransform()->rect().width, 1080.0f, 1e-3f);

    Screen::SetSize(1080, 1920);
    ExpectRectNear(ScreenRect(full), Rect::MinMaxRect(0, 0, 1080, 1920), "full 1080");
    ExpectRectNear(ScreenRect(badge), Rect::MinMaxRect(440, 910, 640, 1010), "badge 1080");
    ExpectRectNear(ScreenRect(corner), Rect::MinMaxRect(940, 40, 1040, 140), "corner 1080");

    // A wider screen matching the height keeps the reference height.
    Screen::SetSize(1920, 1080);
    canvas->matchWidthOrHeight = 1.0f;
    ExpectRectNear(ScreenRect(full), Rect::MinMaxRect(0, 0, 1920, 1080), "full landscape");
    EXPECT_NEAR(canvas->rectTransform()->rect().height, 1920.0f, 1e-3f);
}

// Colour of the first vertex of each batch, with its texture.
struct BatchSummary {
    const Texture2D* texture;
    Color32 firstColor;
    std::size_t vertices;
};

std::vector<BatchSummary> Summarise(const UIDrawList& list) {
    std::vector<BatchSummary> summary;
    for (const UIDrawBatch& batch : list.batches) {
        summary.push_back({batch.texture,
                           batch.vertices.empty() ? Color32{} : batch.vertices[0].color,
                           batch.vertices.size()});
    }
    return summary;
}

TEST_F(CanvasTest, DrawListFollowsSortingOrderThenHierarchy) {
    Canvas* top = MakeCanvas("top", 5);
    Canvas* bottom = MakeCanvas("bottom", 0);
    auto circle = SpriteFactory::Circle(32);
    Image* popup = MakeImage("popup", top->transform(), {});
    popup->color = Color::red();
    Image* back = MakeImage("back", bottom->transform(), {});
    back->color = Color::blue();
    Image* front = MakeImage("front", bottom->transform(), {});
    front->sprite = circle;
    Image* child = MakeImage("child", back->transform(), {});
    child->color = Color::green();
    Image* hidden = MakeImage("hidden", bottom->transform(), {});
    hidden->gameObject()->SetActive(false);
    Image* disabled = MakeImage("disabled", bottom->transform(), {});
    disabled->SetEnabled(false);

    UIDrawList list;
    Canvas::BuildDrawList(list);
    const std::vector<BatchSummary> summary = Summarise(list);
    // back and its child share the plain-colour batch; front samples the
    // circle; the popup's canvas comes last.
    ASSERT_EQ(summary.size(), 3u);
    EXPECT_EQ(summary[0].texture, nullptr);
    EXPECT_EQ(summary[0].vertices, 12u);
    EXPECT_EQ(summary[0].firstColor, Color32(0, 0, 255, 255));
    EXPECT_EQ(list.batches[0].vertices[6].color, Color32(0, 255, 0, 255));
    EXPECT_EQ(summary[1].texture, circle->texture.get());
    EXPECT_EQ(summary[2].firstColor, Color32(255, 0, 0, 255));
}

TEST_F(CanvasTest, DrawListVerticesAreScreenPixels) {
    Screen::SetSize(540, 960);
    Canvas* canvas = MakeCanvas();
    MakeImage("badge", canvas->transform(), {{0, 0}, {0, 0}, {0, 0}, {100, 200}, {200, 100}});
    UIDrawList list;
    Canvas::BuildDrawList(list);
    ASSERT_EQ(list.batches.size(), 1u);
    ASSERT_EQ(list.batches[0].vertices.size(), 6u);
    Vector2 min = list.batches[0].vertices[0].position;
    Vector2 max = min;
    for (const UIVertex& v : list.batches[0].vertices) {
        min = Vector2::Min(min, v.position);
        max = Vector2::Max(max, v.position);
    }
    EXPECT_EQ(min, Vector2(50, 100));
    EXPECT_EQ(max, Vector2(150, 150));
}

TEST_F(CanvasTest, GroupsFadeAndMasksClip) {
    Canvas* canvas = MakeCanvas();
    RectTransform* panel =
        MakeRect("panel", canvas->transform(), {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {400, 300}});
    panel->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    panel->gameObject()->AddComponent<RectMask2D>();
    Image* inside = MakeImage("inside", panel, {});
    inside->color = Color(1, 1, 1, 0.5f);
    RectTransform* loud = MakeRect("loud", panel, {});
    CanvasGroup* own = loud->gameObject()->AddComponent<CanvasGroup>();
    own->ignoreParentGroups = true;
    MakeImage("loudImage", loud, {});

    UIDrawList list;
    Canvas::BuildDrawList(list);
    ASSERT_EQ(list.batches.size(), 1u);
    const UIDrawBatch& batch = list.batches[0];
    EXPECT_EQ(batch.clipX, 100);
    EXPECT_EQ(batch.clipY, 100);
    EXPECT_EQ(batch.clipWidth, 400);
    EXPECT_EQ(batch.clipHeight, 300);
    ASSERT_EQ(batch.vertices.size(), 12u);
    EXPECT_EQ(batch.vertices[0].color.a, 64);
    EXPECT_EQ(batch.vertices[6].color.a, 255);

    panel->GetComponent<CanvasGroup>()->alpha = 0.0f;
    own->ignoreParentGroups = false;
    list.Clear();
    Canvas::BuildDrawList(list);
    EXPECT_TRUE(list.batches.empty());
}

TEST_F(CanvasTest, CanvasWithoutRectTransformDrawsNothing) {
    GameObject* object = GameObject::Create("plain");
    object->AddComponent<Canvas>();
    EXPECT_TRUE(Canvas::RootCanvases().empty());
    UIDrawList list;
    Canvas::BuildDrawList(list);
    EXPECT_TRUE(list.batches.empty());
}

}  // namespace
