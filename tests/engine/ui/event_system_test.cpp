#include <string>
#include <vector>

#include "engine/core/mono_behaviour.h"
#include "engine/core/player_loop.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/event_system.h"
#include "engine/ui/scroll_rect.h"
#include "tests/engine/ui/ui_fixture.h"

using namespace engine;

namespace {

struct ClickCounter : MonoBehaviour {
    int clicks = 0;
    void Count() { ++clicks; }
};

// Writes down every pointer event it gets, with the object that was hit.
struct PointerRecorder : MonoBehaviour,
                         IPointerDownHandler,
                         IPointerUpHandler,
                         IPointerClickHandler,
                         IBeginDragHandler,
                         IDragHandler,
                         IEndDragHandler {
    std::vector<std::string>* log = nullptr;
    void Note(const std::string& what, const PointerEventData& data) {
        const GameObject* hit = data.pointerCurrentRaycast.gameObject.get();
        log->push_back(gameObject()->name + ":" + what + "@" + (hit != nullptr ? hit->name : "-"));
    }
    void OnPointerDown(PointerEventData& data) override { Note("down", data); }
    void OnPointerUp(PointerEventData& data) override { Note("up", data); }
    void OnPointerClick(PointerEventData& data) override { Note("click", data); }
    void OnBeginDrag(PointerEventData& data) override { Note("begin", data); }
    void OnDrag(PointerEventData& data) override { Note("drag", data); }
    void OnEndDrag(PointerEventData& data) override { Note("end", data); }
};

class EventSystemTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas_ = MakeCanvas();
        system_ = GameObject::Create("events")->AddComponent<EventSystem>();
        system_->usesInput = false;
    }

    // Lower-left pixel rectangle: x..x+w, y..y+h (canvas scale 1).
    Button* MakeButton(const std::string& name, Transform* parent, Vector2 position, Vector2 size) {
        Image* image = MakeImage(name, parent, {{0, 0}, {0, 0}, {0, 0}, position, size});
        Button* button = image->gameObject()->AddComponent<Button>();
        button->colors.fadeDuration = 0.0f;
        return button;
    }

    void Tap(Vector2 at) {
        system_->ProcessPointer(true, at);
        system_->ProcessPointer(false, at);
    }

    Canvas* canvas_ = nullptr;
    EventSystem* system_ = nullptr;
};

TEST_F(EventSystemTest, ClickRunsPersistentCallsThenListeners) {
    Button* button = MakeButton("play", canvas_->transform(), {100, 100}, {200, 100});
    ClickCounter* counter = GameObject::Create("game")->AddComponent<ClickCounter>();
    button->onClick.AddPersistentCall(counter, &ClickCounter::Count);
    std::vector<int> order;
    const Ref<ClickCounter> counted = counter;
    button->onClick.AddListener([&] { order.push_back(counted ? counted->clicks : -1); });

    Tap({150, 150});
    EXPECT_EQ(counter->clicks, 1);
    // The listener ran after the persistent call had counted.
    EXPECT_EQ(order, std::vector<int>{1});

    // A destroyed target is skipped; the listeners still run.
    Object::DestroyImmediate(counter->gameObject());
    Tap({150, 150});
    EXPECT_EQ(order, (std::vector<int>{1, -1}));
}

TEST_F(EventSystemTest, InstantiatedButtonCallsItsOwnCopyOfTheTarget) {
    RectTransform* row =
        MakeRect("row", canvas_->transform(), {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {400, 100}});
    ClickCounter* rowCounter = row->gameObject()->AddComponent<ClickCounter>();
    ClickCounter* outside = GameObject::Create("score")->AddComponent<ClickCounter>();
    Button* button = MakeButton("button", row, {0, 0}, {100, 100});
    button->onClick.AddPersistentCall(rowCounter, &ClickCounter::Count);
    button->onClick.AddPersistentCall(outside, &ClickCounter::Count);
    int listened = 0;
    button->onClick.AddListener([&] { ++listened; });

    GameObject* copy = Object::Instantiate(row->gameObject(), canvas_->transform());
    copy->transformAs<RectTransform>()->SetAnchoredPosition({0, 500});
    auto* copiedButton = copy->GetComponentInChildren<Button>();
    auto* copiedCounter = copy->GetComponent<ClickCounter>();
    ASSERT_NE(copiedButton, nullptr);
    EXPECT_EQ(copiedButton->onClick.GetPersistentTarget(0), copiedCounter);
    EXPECT_EQ(copiedButton->onClick.GetPersistentTarget(1), outside);
    EXPECT_EQ(copiedButton->onClick.listenerCount(), 0u);

    Tap({50, 550});
    EXPECT_EQ(copiedCounter->clicks, 1);
    EXPECT_EQ(rowCounter->clicks, 0);
    EXPECT_EQ(outside->clicks, 1);
    EXPECT_EQ(listened, 0);
    Tap({50, 50});
    EXPECT_EQ(rowCounter->clicks, 1);
    EXPECT_EQ(listened, 1);
}

struct ClickCase {
    const char* label;
    std::vector<Vector2> path;  // press at the first point, release at the last
    bool interactable;
    bool clicked;
};

TEST_F(EventSystemTest, ClickNeedsPressAndReleaseOnTheSameButtonWithoutADrag) {
    // A horizontal scroll view behind the button takes drags.
    RectTransform* view =
        MakeRect("view", canvas_->transform(), {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {1000, 400}});
    RectTransform* content =
        MakeRect("content", view, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {3000, 400}});
    ScrollRect* scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->content = content;
    scroll->vertical = false;
    Button* button = MakeButton("button", content, {100, 100}, {200, 100});
    Button* other = MakeButton("other", content, {400, 100}, {200, 100});
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    other->onClick.AddListener([&] { clicks += 100; });

    const std::vector<ClickCase> cases = {
        {"tap", {{150, 150}, {150, 150}}, true, true},
        {"small wobble", {{150, 150}, {155, 153}, {150, 150}}, true, true},
        {"released outside", {{150, 150}, {150, 600}}, true, false},
        {"pressed outside", {{150, 600}, {150, 150}}, true, false},
        {"released on another button", {{150, 150}, {450, 150}}, true, false},
        {"dragged and back", {{150, 150}, {190, 150}, {150, 150}}, true, false},
        {"not interactable", {{150, 150}, {150, 150}}, false, false},
    };
    for (const ClickCase& c : cases) {
        button->interactable = c.interactable;
        content->SetAnchoredPosition({0, 0});
        clicks = 0;
        system_->ProcessPointer(false, c.path.front());
        system_->ProcessPointer(true, c.path.front());
        for (std::size_t i = 1; i < c.path.size(); ++i) system_->ProcessPointer(true, c.path[i]);
        system_->ProcessPointer(false, c.path.back());
        EXPECT_EQ(clicks, c.clicked ? 1 : 0) << c.label;
    }
}

// Counts the pointer's entries into its object.
struct EnterCounter : MonoBehaviour, IPointerEnterHandler {
    int enters = 0;
    void OnPointerEnter(PointerEventData&) override { ++enters; }
};

// A finger that pressed off the interface drags the world (the cup, a tool):
// the buttons it crosses neither light up nor take its release as a click,
// and the interface under it counts again once it has lifted.
TEST_F(EventSystemTest, ADragThatStartedOffTheInterfaceLeavesItAloneUntilItLifts) {
    Button* button = MakeButton("button", canvas_->transform(), {100, 100}, {200, 100});
    auto* entered = button->gameObject()->AddComponent<EnterCounter>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    system_->ProcessPointer(false, {600, 600});
    system_->ProcessPointer(true, {600, 600});
    for (const Vector2 at : {Vector2(400, 300), Vector2(200, 150), Vector2(150, 150)}) {
        system_->ProcessPointer(true, at);
    }
    EXPECT_EQ(entered->enters, 0) << "crossed while dragging the world";
    system_->ProcessPointer(false, {150, 150});
    EXPECT_EQ(clicks, 0) << "a release the button never saw pressed";
    EXPECT_EQ(entered->enters, 1) << "the lifted pointer rests on it";
    EXPECT_TRUE(system_->IsPointerOverGameObject());
    Tap({150, 150});
    EXPECT_EQ(clicks, 1) << "the next tap on it is a click";
}

TEST_F(EventSystemTest, EventsBubbleToTheNearestLiveHandler) {
    std::vector<std::string> log;
    RectTransform* card =
        MakeRect("card", canvas_->transform(), {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {300, 300}});
    card->gameObject()->AddComponent<PointerRecorder>()->log = &log;
    RectTransform* middle =
        MakeRect("middle", card, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    PointerRecorder* sleeping = middle->gameObject()->AddComponent<PointerRecorder>();
    sleeping->log = &log;
    sleeping->SetEnabled(false);
    MakeImage("face", middle, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});

    Tap({100, 100});
    EXPECT_EQ(log, (std::vector<std::string>{"card:down@face", "card:up@face", "card:click@face"}));

    log.clear();
    sleeping->SetEnabled(true);
    Tap({100, 100});
    EXPECT_EQ(
        log, (std::vector<std::string>{"middle:down@face", "middle:up@face", "middle:click@face"}));
}

TEST_F(EventSystemTest, DragBeginsPastTheThresholdAndEndsOnRelease) {
    std::vector<std::string> log;
    Image* handle =
        MakeImage("handle", canvas_->transform(), {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {200, 200}});
    handle->gameObject()->AddComponent<PointerRecorder>()->log = &log;

    system_->ProcessPointer(true, {100, 100});
    system_->ProcessPointer(true, {105, 103});
    EXPECT_EQ(log, (std::vector<std::string>{"handle:down@handle"}));
    system_->ProcessPointer(true, {120, 100});
    system_->ProcessPointer(true, {120, 100});
    system_->ProcessPointer(true, {300, 100});
    system_->ProcessPointer(false, {300, 100});
    // Released away from the element: the drag ends and there is no click.
    EXPECT_EQ(log, (std::vector<std::string>{"handle:down@handle", "handle:begin@handle",
                                             "handle:drag@handle", "handle:drag@-", "handle:up@-",
                                             "handle:end@-"}));
}

TEST_F(EventSystemTest, CancelReleasesWithoutAClick) {
    Button* button = MakeButton("button", canvas_->transform(), {0, 0}, {200, 200});
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    system_->ProcessPointer(true, {100, 100});
    EXPECT_TRUE(button->isPointerDown());
    system_->CancelPointer();
    EXPECT_FALSE(button->isPointerDown());
    system_->ProcessPointer(false, {100, 100});
    EXPECT_EQ(clicks, 0);
}

TEST_F(EventSystemTest, GroupThatIsNotInteractableTurnsOffTheButtonsBelow) {
    RectTransform* dialog =
        MakeRect("dialog", canvas_->transform(), {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {500, 500}});
    CanvasGroup* group = dialog->gameObject()->AddComponent<CanvasGroup>();
    Button* button = MakeButton("ok", dialog, {0, 0}, {200, 200});
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    group->interactable = false;
    Tap({100, 100});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Disabled);
    group->interactable = true;
    Tap({100, 100});
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, PressedAndDisabledButtonsTintTheirGraphic) {
    Button* button = MakeButton("button", canvas_->transform(), {0, 0}, {200, 200});
    Graphic* graphic = button->GetComponent<Graphic>();
    PlayerLoop::RunFrame();
    EXPECT_EQ(graphic->tint(), button->colors.normalColor);
    system_->ProcessPointer(true, {100, 100});
    PlayerLoop::RunFrame();
    EXPECT_EQ(graphic->tint(), button->colors.pressedColor);
    // Sliding off shows the button un-pressed while still held.
    system_->ProcessPointer(true, {500, 500});
    PlayerLoop::RunFrame();
    EXPECT_EQ(graphic->tint(), button->colors.normalColor);
    system_->ProcessPointer(false, {500, 500});
    button->interactable = false;
    PlayerLoop::RunFrame();
    EXPECT_EQ(graphic->tint(), button->colors.disabledColor);
}

TEST_F(EventSystemTest, ButtonAddedBeforeItsImageTintsItOnceStarted) {
    RectTransform* rect =
        MakeRect("late", canvas_->transform(), {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {200, 200}});
    Button* button = rect->gameObject()->AddComponent<Button>();
    button->colors.fadeDuration = 0.0f;
    Image* image = rect->gameObject()->AddComponent<Image>();
    PlayerLoop::RunFrame();
    system_->ProcessPointer(true, {100, 100});
    PlayerLoop::RunFrame();
    EXPECT_EQ(button->targetGraphic.get(), image);
    EXPECT_EQ(image->tint(), button->colors.pressedColor);
}

// The whole path from queued mouse events through the frame's input phase.
class EventSystemInputTest : public EventSystemTest {
protected:
    void SetUp() override {
        EventSystemTest::SetUp();
        system_->usesInput = true;
    }
};

TEST_F(EventSystemInputTest, TapOverTwoFramesClicksInTheFrameItIsReleased) {
    Button* button = MakeButton("button", canvas_->transform(), {0, 0}, {200, 200});
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    Input::QueueMouseButton(0, true, {100, 100});
    Input::QueueMouseButton(0, false, {100, 100});
    PlayerLoop::RunFrame();
    // Seen in the frame it was sampled: the interface reads input after it.
    EXPECT_TRUE(system_->pointerPressed());
    EXPECT_TRUE(button->isPointerDown());
    EXPECT_EQ(clicks, 0);
    PlayerLoop::RunFrame();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(system_->pointerPressed());
}

TEST_F(EventSystemInputTest, PointerOverFollowsTheMouseAndCancelGivesNoClick) {
    Button* button = MakeButton("button", canvas_->transform(), {0, 0}, {200, 200});
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    Input::QueueMouseMove({100, 100});
    PlayerLoop::RunFrame();
    EXPECT_TRUE(system_->IsPointerOverGameObject());
    Input::QueueMouseMove({700, 700});
    PlayerLoop::RunFrame();
    EXPECT_FALSE(system_->IsPointerOverGameObject());

    Input::QueueMouseButton(0, true, {100, 100});
    PlayerLoop::RunFrame();
    Input::QueueCancel();
    PlayerLoop::RunFrame();
    Input::QueueMouseButton(0, false, {100, 100});
    PlayerLoop::RunFrame();
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->isPointerDown());
}

}  // namespace
