#include <functional>
#include <string>
#include <vector>

#include "engine/ui/canvas_group.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/event_system.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_fixture.h"

using namespace engine;

namespace {

// A row that counts its layout passes.
class CountingRow : public HorizontalLayoutGroup {
public:
    int passes = 0;
    void SetLayout(int axis) override {
        ++passes;
        HorizontalLayoutGroup::SetLayout(axis);
    }
};

// A picture that counts the hit tests it answers.
class CountingTarget : public Image {
public:
    mutable int raycasts = 0;
    bool Raycast(Vector2 screenPoint) const override {
        ++raycasts;
        return Image::Raycast(screenPoint);
    }
};

struct Change {
    std::string what;
    std::function<void()> apply;
};

// A row of a sized label and a picture in a panel, on a 1080x1920 canvas.
class LayoutUpdate : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas_ = MakeCanvas();
        panel_ =
            MakeRect("panel", canvas_->transform(), {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {800, 200}});
        row_ = panel_->gameObject()->AddComponent<CountingRow>();
        label_ = MakeRect("label", panel_, {})->gameObject()->AddComponent<Text>();
        label_->text = "Level";
        // The panel is as wide as its row asks for.
        panel_->gameObject()->AddComponent<ContentSizeFitter>()->horizontalFit =
            ContentSizeFitter::FitMode::PreferredSize;
        picture_ = MakeImage("picture", panel_, {});
        element_ = picture_->gameObject()->AddComponent<LayoutElement>();
        element_->preferredWidth = 100.0f;
    }

    // Lays out until a pass changes nothing; returns the passes it took.
    int Settle() {
        const int before = row_->passes;
        for (int i = 0; i < 4; ++i) Canvas::ForceUpdateCanvases();
        return row_->passes - before;
    }

    Canvas* canvas_ = nullptr;
    RectTransform* panel_ = nullptr;
    CountingRow* row_ = nullptr;
    Text* label_ = nullptr;
    Image* picture_ = nullptr;
    LayoutElement* element_ = nullptr;
};

TEST_F(LayoutUpdate, APassIsSkippedUntilSomethingItReadsChanges) {
    RectTransform* spare = MakeRect("spare", canvas_->transform(), {});
    const std::vector<Change> changes = {
        {"panel size",
         [&] {
             panel_->SetSizeDelta({900, 200});
         }},
        {"panel anchors",
         [&] {
             panel_->SetAnchors({0, 0}, {0, 1});
         }},
        {"panel pivot",
         [&] {
             panel_->SetPivot({0.5f, 0});
         }},
        {"panel offset",
         [&] {
             panel_->SetOffsetMax({40, 0});
         }},
        {"panel moved",
         [&] {
             panel_->SetAnchoredPosition({10, 20});
         }},
        {"panel moved directly",
         [&] {
             panel_->SetLocalPosition({5, 5, 0});
         }},
        {"canvas scaled",
         [&] {
             canvas_->transform()->SetLocalScale({2, 2, 2});
         }},
        {"text", [&] { label_->text = "Level twenty"; }},
        {"font size", [&] { label_->fontSize = 60; }},
        {"preferred width", [&] { element_->preferredWidth = 300.0f; }},
        {"element ignores layout", [&] { element_->ignoreLayout = true; }},
        {"spacing", [&] { row_->spacing = 12.0f; }},
        {"padding", [&] { row_->padding.left = 30; }},
        {"alignment", [&] { row_->childAlignment = TextAnchor::MiddleCenter; }},
        {"child added", [&] { MakeImage("added", panel_, {}); }},
        {"child deactivated", [&] { picture_->gameObject()->SetActive(false); }},
        {"child reactivated", [&] { picture_->gameObject()->SetActive(true); }},
        {"fitter disabled", [&] { panel_->GetComponent<ContentSizeFitter>()->SetEnabled(false); }},
        {"child moved away", [&] { picture_->transform()->SetParent(spare); }},
        {"screen size", [] { Screen::SetSize(720, 1280); }},
        {"reference resolution",
         [&] {
             canvas_->referenceResolution = {1000, 2000};
         }},
    };
    Settle();
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        EXPECT_EQ(Settle(), 0) << "laid out again with nothing changed";
        change.apply();
        EXPECT_GT(Settle(), 0) << "not laid out after the change";
    }
}

TEST_F(LayoutUpdate, ASkippedPassLeavesTheSameLayoutAFullOneWould) {
    label_->text = "A longer label";
    Settle();
    const Rect picture = ScreenRect(picture_->rectTransform());
    const Rect label = ScreenRect(label_->rectTransform());
    // Every element touched by hand, then laid out again from scratch.
    panel_->SetSizeDelta({801, 200});
    panel_->SetSizeDelta({800, 200});
    Settle();
    ExpectRectNear(ScreenRect(picture_->rectTransform()), picture, "picture");
    ExpectRectNear(ScreenRect(label_->rectTransform()), label, "label");
    EXPECT_GT(label.width, 0.0f);
    EXPECT_GE(picture.xMin(), label.xMax() - 1e-3f);
}

// Two canvases on a 540x960 screen (canvas scale 0.5): a popup above, a
// clipped list, a group that lets the pointer through and a turned dial.
class PointerPass : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Build();
    }

    void Build() {
        Runtime::Reset();
        Screen::SetSize(540, 960);
        Canvas* popups = MakeCanvas("popups", 1);
        Canvas* main = MakeCanvas("main", 0);
        MakeImage("background", main->transform(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
        RectTransform* list = MakeImage("list", main->transform(),
                                        {{0, 0}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {-200, -200}})
                                  ->rectTransform();
        list->gameObject()->AddComponent<RectMask2D>();
        for (int i = 0; i < 4; ++i) {
            MakeImage("item" + std::to_string(i), list,
                      {{0, 1}, {0, 1}, {0, 1}, {20.0f, -20.0f - 300.0f * i}, {600, 250}});
        }
        RectTransform* ghost =
            MakeImage("ghost", main->transform(), {{0, 1}, {0, 1}, {0, 1}, {40, -40}, {400, 300}})
                ->rectTransform();
        ghost->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
        dial_ = MakeImage("dial", main->transform(),
                          {{0.5f, 0.7f}, {0.5f, 0.7f}, {0.5f, 0.5f}, {0, 0}, {300, 300}})
                    ->rectTransform();
        dial_->SetLocalEulerAngles({0, 0, 30});
        popup_ = MakeImage("popup", popups->transform(),
                           {{1, 1}, {1, 1}, {1, 1}, {-20, -20}, {500, 400}});
        button_ =
            MakeRect("button", popup_->transform(), {{0, 0}, {0, 0}, {0, 0}, {50, 50}, {200, 100}})
                ->gameObject()
                ->AddComponent<CountingTarget>();
        system_ = GameObject::Create("events")->AddComponent<EventSystem>();
        system_->usesInput = false;
    }

    static std::vector<std::string> Names(const std::vector<RaycastResult>& hits) {
        std::vector<std::string> names;
        for (const RaycastResult& hit : hits) names.push_back(hit.gameObject->name);
        return names;
    }

    static std::vector<Vector2> Points() {
        std::vector<Vector2> points;
        for (float x = 5.0f; x < 540.0f; x += 60.0f) {
            for (float y = 5.0f; y < 960.0f; y += 80.0f) points.push_back({x, y});
        }
        return points;
    }

    RectTransform* dial_ = nullptr;
    Image* popup_ = nullptr;
    CountingTarget* button_ = nullptr;
    EventSystem* system_ = nullptr;
};

TEST_F(PointerPass, AnswersAsAFreshHitTestAfterEveryKindOfChange) {
    const std::vector<Change> changes = {
        {"nothing", [] {}},
        {"dial turned",
         [&] {
             dial_->SetLocalEulerAngles({0, 0, 75});
         }},
        {"popup moved",
         [&] {
             popup_->rectTransform()->SetAnchoredPosition({-200, -300});
         }},
        {"button resized",
         [&] {
             button_->rectTransform()->SetSizeDelta({400, 200});
         }},
        {"popup not a target", [&] { popup_->raycastTarget = false; }},
        {"button disabled", [&] { button_->SetEnabled(false); }},
        {"popup hidden", [&] { popup_->gameObject()->SetActive(false); }},
        {"popup shown", [&] { popup_->gameObject()->SetActive(true); }},
        {"ghost blocks",
         [] { GameObject::Find("ghost")->GetComponent<CanvasGroup>()->blocksRaycasts = true; }},
        {"list scrolled",
         [] {
             GameObject::Find("item0")->transform()->SetLocalPosition({0, 120, 0});
         }},
        {"mask removed",
         [] { Object::DestroyImmediate(GameObject::Find("list")->GetComponent<RectMask2D>()); }},
        {"sorting order",
         [] { GameObject::Find("main")->GetComponent<Canvas>()->sortingOrder = 2; }},
        {"screen size", [] { Screen::SetSize(600, 960); }},
    };
    // For each change and each point: the pointer rests there while the
    // interface changes under it, on a scene built afresh.
    for (std::size_t c = 0; c < changes.size(); ++c) {
        SCOPED_TRACE(changes[c].what);
        for (Vector2 point : Points()) {
            SCOPED_TRACE("at " + std::to_string(point.x) + ", " + std::to_string(point.y));
            Build();
            system_->RaycastAll(point);
            changes[c].apply();
            EXPECT_EQ(Names(system_->RaycastAll(point)), Names(Canvas::RaycastAll(point)));
        }
    }
}

TEST_F(PointerPass, ARestingPointerIsNotHitTestedAgainUntilSomethingMoves) {
    // An element that takes no pointer may animate under a resting one.
    Transform* sparkle = MakeImage("sparkle", popup_->transform(), {})->transform();
    sparkle->GetComponent<Image>()->raycastTarget = false;
    const Vector2 onButton = ScreenRect(button_->rectTransform()).center();
    system_->ProcessPointer(false, onButton);
    ASSERT_EQ(system_->pointer().pointerCurrentRaycast.gameObject.get(), button_->gameObject());
    const int first = button_->raycasts;
    system_->ProcessPointer(false, onButton);
    sparkle->SetLocalScale({2, 2, 2});
    system_->ProcessPointer(false, onButton);
    EXPECT_EQ(button_->raycasts, first) << "tested again though nothing under it changed";

    const std::vector<Change> triggers = {
        {"press", [&] { system_->ProcessPointer(true, onButton); }},
        {"release", [&] { system_->ProcessPointer(false, onButton); }},
        {"pointer moved",
         [&] {
             system_->ProcessPointer(false, onButton + Vector2{1, 0});
         }},
        {"button moved",
         [&] {
             button_->transform()->SetLocalPosition({300, 300, 0});
             system_->ProcessPointer(false, onButton + Vector2{1, 0});
         }},
    };
    for (const Change& trigger : triggers) {
        SCOPED_TRACE(trigger.what);
        const int before = button_->raycasts;
        trigger.apply();
        EXPECT_GT(button_->raycasts, before);
    }
    EXPECT_EQ(system_->pointer().pointerCurrentRaycast.gameObject.get(), popup_->gameObject())
        << "the button moved away from under the pointer";
}

}  // namespace
