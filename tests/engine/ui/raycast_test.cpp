#include <string>
#include <vector>

#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_mask_2d.h"
#include "tests/engine/ui/ui_fixture.h"

using namespace engine;

namespace {

// A screen of 540x960 (canvas scale 0.5) with nested elements; positions
// below are in screen pixels.
class RaycastTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Screen::SetSize(540, 960);
        // Created first but sorted above the main canvas.
        Canvas* popups = MakeCanvas("popups", 1);
        Canvas* main = MakeCanvas("main", 0);
        // Bottom half of the screen: 0..540 x 0..480.
        Image* panel = MakeImage("panel", main->transform(),
                                 {{0, 0}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
        // From the panel's centre, pivot lower-left: 270..370 x 240..290.
        Image* button = MakeImage("button", panel->transform(),
                                  {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {200, 100}});
        // Left half of the button: 270..320.
        MakeImage("icon", button->transform(), {{0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
        // All of the button, but not a target.
        MakeImage("label", button->transform(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}})
            ->raycastTarget = false;
        // Upper-right corner: 390..540 x 810..960.
        MakeImage("overlay", main->transform(), {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {300, 300}});
        // A diamond: a 100-pixel square at the centre turned 45 degrees.
        Image* dial = MakeImage("dial", main->transform(),
                                {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200}});
        dial->rectTransform()->SetLocalEulerAngles({0, 0, 45});
        Image* hidden =
            MakeImage("hidden", main->transform(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
        hidden->gameObject()->SetActive(false);
        // Lower-left 0..200 x 0..200, over the panel.
        MakeImage("popup", popups->transform(), {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {400, 400}});
        // Masked to its parent: sticks out to the right of a 40-pixel box.
        RectTransform* clip =
            MakeRect("clip", main->transform(), {{0, 1}, {0, 1}, {0, 1}, {0, 0}, {80, 80}});
        clip->gameObject()->AddComponent<RectMask2D>();
        MakeImage("clipped", clip, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {300, 80}});
        system_ = GameObject::Create("events")->AddComponent<EventSystem>();
        system_->usesInput = false;
    }

    std::vector<std::string> NamesAt(Vector2 point) const {
        std::vector<std::string> names;
        for (const RaycastResult& hit : system_->RaycastAll(point))
            names.push_back(hit.gameObject->name);
        return names;
    }

    EventSystem* system_ = nullptr;
};

struct HitCase {
    Vector2 point;
    std::vector<std::string> topmostFirst;
};

TEST_F(RaycastTest, FindsEveryTargetUnderThePointTopmostFirst) {
    const std::vector<HitCase> cases = {
        {{300, 260}, {"icon", "button", "panel"}},
        {{350, 260}, {"button", "panel"}},
        {{271, 241}, {"icon", "button", "panel"}},
        {{369, 289}, {"button", "panel"}},
        {{371, 260}, {"panel"}},
        {{100, 100}, {"popup", "panel"}},
        {{150, 470}, {"panel"}},
        {{500, 900}, {"overlay"}},
        {{325, 485}, {"dial"}},
        {{310, 520}, {}},
        {{450, 600}, {}},
        {{30, 930}, {"clipped"}},
        {{60, 930}, {}},
    };
    for (const HitCase& c : cases) {
        EXPECT_EQ(NamesAt(c.point), c.topmostFirst) << c.point.x << "," << c.point.y;
        EXPECT_EQ(system_->IsPointerOverGameObject(c.point), !c.topmostFirst.empty())
            << c.point.x << "," << c.point.y;
    }
}

TEST_F(RaycastTest, GroupsThatDoNotBlockLetThePointerThrough) {
    GameObject* button = GameObject::Find("button");
    CanvasGroup* group = button->AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    EXPECT_EQ(NamesAt({300, 260}), std::vector<std::string>{"panel"});
    group->alpha = 0.0f;
    group->blocksRaycasts = true;
    // Invisible but still blocking, as a faded-out panel is.
    EXPECT_EQ(NamesAt({300, 260}), (std::vector<std::string>{"icon", "button", "panel"}));
}

TEST_F(RaycastTest, PointerOverUsesTheLastPointerPosition) {
    system_->ProcessPointer(false, {500, 900});
    EXPECT_TRUE(system_->IsPointerOverGameObject());
    system_->ProcessPointer(false, {450, 600});
    EXPECT_FALSE(system_->IsPointerOverGameObject());
    // Moving an element under a still pointer counts at once.
    GameObject::Find("overlay")->transformAs<RectTransform>()->SetAnchoredPosition({-100, -600});
    EXPECT_TRUE(system_->IsPointerOverGameObject());
    EXPECT_EQ(EventSystem::current(), system_);
}

}  // namespace
