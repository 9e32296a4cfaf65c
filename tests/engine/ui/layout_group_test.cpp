#include <string>
#include <vector>

#include "engine/ui/content_size_fitter.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/vertical_layout_group.h"
#include "tests/engine/ui/ui_fixture.h"

using namespace engine;

namespace {

// A 600x200 group with its lower-left corner at the screen origin, so
// screen pixels read as group coordinates (scale 1).
class LayoutGroupTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas_ = MakeCanvas();
        group_ =
            MakeRect("group", canvas_->transform(), {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {600, 200}});
    }

    std::vector<RectTransform*> AddChildren(int count, Vector2 size) {
        std::vector<RectTransform*> children;
        for (int i = 0; i < count; ++i) {
            children.push_back(MakeRect("child" + std::to_string(i), group_,
                                        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size}));
        }
        return children;
    }

    Canvas* canvas_ = nullptr;
    RectTransform* group_ = nullptr;
};

TEST_F(LayoutGroupTest, HorizontalGroupPlacesChildrenByPaddingSpacingAndAlignment) {
    auto* layout = group_->gameObject()->AddComponent<HorizontalLayoutGroup>();
    layout->padding = {10, 20, 30, 40};
    layout->spacing = 5;
    layout->childControlWidth = layout->childControlHeight = false;
    layout->childForceExpandWidth = layout->childForceExpandHeight = false;
    const std::vector<RectTransform*> children = AddChildren(3, {100, 50});

    ExpectRectNear(ScreenRect(children[0]), Rect::MinMaxRect(10, 120, 110, 170), "upper-left 0");
    ExpectRectNear(ScreenRect(children[2]), Rect::MinMaxRect(220, 120, 320, 170), "upper-left 2");

    layout->childAlignment = TextAnchor::MiddleCenter;
    // 310 wide of 570 inside: 130 spare on each side; 80 spare vertically.
    ExpectRectNear(ScreenRect(children[0]), Rect::MinMaxRect(140, 80, 240, 130), "centred 0");
    ExpectRectNear(ScreenRect(children[1]), Rect::MinMaxRect(245, 80, 345, 130), "centred 1");
    EXPECT_NEAR(layout->preferredSize(0), 340.0f, 1e-3f);
    EXPECT_NEAR(layout->preferredSize(1), 120.0f, 1e-3f);
}

TEST_F(LayoutGroupTest, ControlledChildrenShareTheSpareRoom) {
    auto* layout = group_->gameObject()->AddComponent<HorizontalLayoutGroup>();
    layout->padding = {10, 20, 30, 40};
    layout->spacing = 5;
    const std::vector<RectTransform*> children = AddChildren(3, {100, 50});
    children[2]->gameObject()->AddComponent<LayoutElement>()->flexibleWidth = 2;
    // 570 across minus two gaps: 560, split 1:1:2.
    ExpectRectNear(ScreenRect(children[0]), Rect::MinMaxRect(10, 40, 150, 170), "first");
    ExpectRectNear(ScreenRect(children[1]), Rect::MinMaxRect(155, 40, 295, 170), "second");
    ExpectRectNear(ScreenRect(children[2]), Rect::MinMaxRect(300, 40, 580, 170), "third");
}

TEST_F(LayoutGroupTest, VerticalGroupUsesPreferredHeightsAndSkipsIgnoredChildren) {
    auto* layout = group_->gameObject()->AddComponent<VerticalLayoutGroup>();
    layout->spacing = 10;
    layout->childForceExpandHeight = false;
    const std::vector<RectTransform*> children = AddChildren(3, {100, 50});
    children[0]->gameObject()->AddComponent<LayoutElement>()->preferredHeight = 40;
    children[1]->gameObject()->AddComponent<LayoutElement>()->ignoreLayout = true;
    children[2]->gameObject()->AddComponent<LayoutElement>()->preferredHeight = 70;
    ExpectRectNear(ScreenRect(children[0]), Rect::MinMaxRect(0, 160, 600, 200), "first");
    ExpectRectNear(ScreenRect(children[2]), Rect::MinMaxRect(0, 80, 600, 150), "third");
    ExpectRectNear(ScreenRect(children[1]), Rect::MinMaxRect(250, 75, 350, 125), "ignored");

    group_->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit =
        ContentSizeFitter::FitMode::PreferredSize;
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(group_->rect().height, 120.0f, 1e-3f);
}

TEST_F(LayoutGroupTest, GridFillsRowsFromTheStartCorner) {
    auto* grid = group_->gameObject()->AddComponent<GridLayoutGroup>();
    grid->cellSize = {100, 50};
    grid->spacing = {10, 5};
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 2;
    const std::vector<RectTransform*> children = AddChildren(5, {30, 30});
    ExpectRectNear(ScreenRect(children[0]), Rect::MinMaxRect(0, 150, 100, 200), "0");
    ExpectRectNear(ScreenRect(children[1]), Rect::MinMaxRect(110, 150, 210, 200), "1");
    ExpectRectNear(ScreenRect(children[2]), Rect::MinMaxRect(0, 95, 100, 145), "2");
    ExpectRectNear(ScreenRect(children[4]), Rect::MinMaxRect(0, 40, 100, 90), "4");
    EXPECT_NEAR(grid->preferredSize(0), 210.0f, 1e-3f);
    EXPECT_NEAR(grid->preferredSize(1), 160.0f, 1e-3f);

    grid->startCorner = GridLayoutGroup::Corner::UpperRight;
    grid->childAlignment = TextAnchor::UpperRight;
    ExpectRectNear(ScreenRect(children[0]), Rect::MinMaxRect(500, 150, 600, 200), "from right");

    grid->constraint = GridLayoutGroup::Constraint::Flexible;
    grid->startCorner = GridLayoutGroup::Corner::UpperLeft;
    grid->childAlignment = TextAnchor::UpperLeft;
    // 600 wide fits five 100-wide cells with 10 between.
    ExpectRectNear(ScreenRect(children[4]), Rect::MinMaxRect(440, 150, 540, 200), "flexible");
}

}  // namespace
