#include "engine/ui/scroll_rect.h"
#include "engine/core/player_loop.h"
#include "engine/ui/event_system.h"
#include "engine/ui/scrollbar.h"
#include "tests/engine/ui/ui_fixture.h"

using namespace engine;

namespace {

// A 400x400 view at the lower-left of the screen over content three views
// wide, with a horizontal scrollbar below it.
class ScrollRectTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Canvas* canvas = MakeCanvas();
        Image* view =
            MakeImage("view", canvas->transform(), {{0, 0}, {0, 0}, {0, 0}, {0, 200}, {400, 400}});
        content_ = MakeRect("content", view->transform(),
                            {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {1200, 400}});
        scroll_ = view->gameObject()->AddComponent<ScrollRect>();
        scroll_->content = content_;
        scroll_->vertical = false;

        Image* track =
            MakeImage("track", canvas->transform(), {{0, 0}, {0, 0}, {0, 0}, {0, 100}, {400, 40}});
        RectTransform* area =
            MakeRect("area", track->transform(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
        Image* handle = MakeImage("handle", area, {{0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
        bar_ = track->gameObject()->AddComponent<Scrollbar>();
        bar_->handleRect = handle->rectTransform();
        scroll_->horizontalScrollbar = bar_;

        system_ = GameObject::Create("events")->AddComponent<EventSystem>();
        system_->usesInput = false;
    }

    // Presses, moves in steps of `step` pixels one frame each, releases.
    void Drag(Vector2 from, Vector2 to, int steps) {
        system_->ProcessPointer(true, from);
        PlayerLoop::RunFrame();
        for (int i = 1; i <= steps; ++i) {
            system_->ProcessPointer(true, Vector2::Lerp(from, to, static_cast<float>(i) / steps));
            PlayerLoop::RunFrame();
        }
        system_->ProcessPointer(false, to);
    }

    RectTransform* content_ = nullptr;
    ScrollRect* scroll_ = nullptr;
    Scrollbar* bar_ = nullptr;
    EventSystem* system_ = nullptr;
};

TEST_F(ScrollRectTest, DragMovesContentAndTheBoundScrollbar) {
    scroll_->movementType = ScrollRect::MovementType::Clamped;
    scroll_->inertia = false;
    Drag({300, 400}, {20, 400}, 4);
    PlayerLoop::RunFrame();
    // The content follows from where the drag began: the first step (230).
    EXPECT_NEAR(content_->anchoredPosition().x, -210.0f, 1e-3f);
    EXPECT_NEAR(content_->anchoredPosition().y, 0.0f, 1e-3f);
    EXPECT_NEAR(scroll_->horizontalNormalizedPosition(), 210.0f / 800.0f, 1e-4f);
    EXPECT_NEAR(bar_->value(), 210.0f / 800.0f, 1e-4f);
    EXPECT_NEAR(bar_->size(), 400.0f / 1200.0f, 1e-4f);
    // The handle covers its share of the track at the matching place.
    const Rect handle = bar_->handleRect->worldRect();
    EXPECT_NEAR(handle.width, 400.0f / 3.0f, 1e-2f);
    EXPECT_NEAR(handle.xMin(), (400.0f - 400.0f / 3.0f) * 210.0f / 800.0f, 1e-2f);

    // Clamped: it stops at the far end.
    Drag({390, 400}, {10, 400}, 20);
    Drag({390, 400}, {10, 400}, 20);
    PlayerLoop::RunFrame();
    EXPECT_NEAR(content_->anchoredPosition().x, -800.0f, 1e-3f);
    EXPECT_NEAR(bar_->value(), 1.0f, 1e-4f);
}

TEST_F(ScrollRectTest, MovingTheScrollbarScrollsTheContent) {
    PlayerLoop::RunFrame();
    bar_->SetValue(0.5f);
    PlayerLoop::RunFrame();
    EXPECT_NEAR(content_->anchoredPosition().x, -400.0f, 1e-3f);
    scroll_->SetHorizontalNormalizedPosition(0.25f);
    PlayerLoop::RunFrame();
    EXPECT_NEAR(content_->anchoredPosition().x, -200.0f, 1e-3f);
    EXPECT_NEAR(bar_->value(), 0.25f, 1e-4f);
}

TEST_F(ScrollRectTest, ElasticContentSpringsBackAfterRelease) {
    scroll_->inertia = false;
    Drag({100, 400}, {300, 400}, 2);
    const float stretched = content_->anchoredPosition().x;
    // Past the start edge, but by less than the pointer moved.
    EXPECT_GT(stretched, 0.0f);
    EXPECT_LT(stretched, 100.0f);
    PlayerLoop::RunFrames(120);
    EXPECT_NEAR(content_->anchoredPosition().x, 0.0f, 0.5f);
}

TEST_F(ScrollRectTest, InertiaKeepsContentMovingAndSlowing) {
    scroll_->movementType = ScrollRect::MovementType::Clamped;
    Drag({380, 400}, {200, 400}, 3);
    const float released = content_->anchoredPosition().x;
    const float speed = scroll_->velocity().x;
    EXPECT_LT(speed, 0.0f);
    PlayerLoop::RunFrame();
    const float after = content_->anchoredPosition().x;
    EXPECT_LT(after, released);
    EXPECT_LT(Mathf::Abs(scroll_->velocity().x), Mathf::Abs(speed));
    PlayerLoop::RunFrames(600);
    EXPECT_EQ(scroll_->velocity(), Vector2::zero());
    EXPECT_GE(content_->anchoredPosition().x, -800.0f);
}

}  // namespace
