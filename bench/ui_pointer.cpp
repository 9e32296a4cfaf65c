// What the interface costs a frame: the pointer's pass over a screen of
// buttons (resting while a picture animates, or moving), and component
// lookups that find nothing, which is what most lookups on the interface do.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/runtime.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/vertical_layout_group.h"

using namespace engine;

namespace {

constexpr int kButtons = 40;

class Unrelated : public MonoBehaviour {};

RectTransform* Element(const std::string& name, Transform* parent, Vector2 position, Vector2 size) {
    auto* rect = GameObject::Create<RectTransform>(name, parent)->transformAs<RectTransform>();
    rect->SetAnchors({0, 0}, {0, 0});
    rect->SetPivot({0, 0});
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
}

// A screen of kButtons labelled buttons in a column, a popup canvas above
// and a sparkle that takes no pointer; returns the sparkle.
Transform* BuildScreen() {
    Time::SetDeterministic(true);
    Runtime::Reset();
    Screen::SetSize(540, 960);
    GameObject* main = GameObject::Create<RectTransform>("main");
    main->AddComponent<Canvas>();
    RectTransform* column = Element("column", main->transform(), {0, 0}, {1080, 1920});
    column->gameObject()->AddComponent<VerticalLayoutGroup>();
    for (int i = 0; i < kButtons; ++i) {
        RectTransform* button = Element("button" + std::to_string(i), column, {0, 0}, {600, 40});
        button->gameObject()->AddComponent<Image>();
        button->gameObject()->AddComponent<Button>();
        Text* label =
            Element("label", button, {0, 0}, {600, 40})->gameObject()->AddComponent<Text>();
        label->text = "Level " + std::to_string(i + 1);
        label->raycastTarget = false;
    }
    GameObject* popups = GameObject::Create<RectTransform>("popups");
    popups->AddComponent<Canvas>()->sortingOrder = 1;
    Image* sparkle = Element("sparkle", popups->transform(), {800, 1600}, {100, 100})
                         ->gameObject()
                         ->AddComponent<Image>();
    sparkle->raycastTarget = false;
    return sparkle->transform();
}

EventSystem* MakeEvents() {
    auto* events = GameObject::Create("events")->AddComponent<EventSystem>();
    events->usesInput = false;
    return events;
}

void BM_PointerResting(benchmark::State& state) {
    Transform* sparkle = BuildScreen();
    EventSystem* events = MakeEvents();
    float scale = 1.0f;
    for (auto _ : state) {
        scale = scale > 1.5f ? 1.0f : scale + 0.01f;
        sparkle->SetLocalScale({scale, scale, 1.0f});
        events->ProcessPointer(false, {100.0f, 500.0f});
    }
    Runtime::Reset();
}
BENCHMARK(BM_PointerResting);

void BM_PointerMoving(benchmark::State& state) {
    BuildScreen();
    EventSystem* events = MakeEvents();
    float y = 0.0f;
    for (auto _ : state) {
        y = y > 900.0f ? 0.0f : y + 3.0f;
        events->ProcessPointer(false, {100.0f, y});
    }
    Runtime::Reset();
}
BENCHMARK(BM_PointerMoving);

void BM_GetComponentThatIsNotThere(benchmark::State& state) {
    BuildScreen();
    const GameObject* button = GameObject::Find("button0");
    for (auto _ : state) benchmark::DoNotOptimize(button->GetComponent<Unrelated>());
    Runtime::Reset();
}
BENCHMARK(BM_GetComponentThatIsNotThere);

}  // namespace

BENCHMARK_MAIN();
