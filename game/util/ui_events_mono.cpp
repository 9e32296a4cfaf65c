#include "game/util/ui_events_mono.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"

using namespace engine;

namespace game {

namespace {

bool NormalSpeed() { return Time::timeScale() == 1.0f; }

float Draw(const std::vector<float>& range) {
    const float low = range.front();
    const float high = range.size() > 1 ? range[1] : low;
    return Random::Range(low, high);
}

bool ActiveInScene(const Ref<GameObject>& object) { return object && object->activeInHierarchy(); }

}  // namespace

UIEventsMono* UIEventsMono::Host() {
    if (UIEventsMono* live = instance.get(); live != nullptr && live->isActiveAndEnabled()) {
        return live;
    }
    instance = GameObject::Create("UIEventsMonoInstance")->AddComponent<UIEventsMono>();
    return instance.get();
}

void UIEventsMono::OnEnable() {
    if (!instance || !instance->isActiveAndEnabled()) instance = this;
}

void UIEventsMono::OnDisable() {
    if (instance == this) instance = nullptr;
}

Routine UIEventsMono::InvokeUIEventWithDelay(EventDelegate eventDelegate, float delay,
                                             std::vector<float> randomDelay, bool delayByFrame,
                                             Ref<GameObject> reqGO, bool invokeOnlyIfActive) {
    if (!randomDelay.empty()) {
        co_await WaitBetween(randomDelay);
    } else if (delay > 0.0f) {
        co_await WaitSeconds(delay);
    }
    if (delayByFrame) co_await WaitForEndOfFrame{};
    if (invokeOnlyIfActive && !ActiveInScene(reqGO)) co_return;
    eventDelegate.Execute();
}

Routine UIEventsMono::invokeUIEventWithDelay(EventDelegate ev, float delay,
                                             Ref<GameObject> reqAlive) {
    const bool gated = static_cast<bool>(reqAlive);
    co_await WaitForSeconds{delay};
    if (gated && !ActiveInScene(reqAlive)) co_return;
    ev.Execute();
}

Routine UIEventsMono::WaitBetween(std::vector<float> range) {
    if (range.empty()) co_return;
    if (NormalSpeed()) {
        co_await WaitForSeconds{Draw(range)};
        co_return;
    }
    const float start = Time::realtimeSinceStartup();
    do {
        co_await NextFrame{};
    } while (Draw(range) > Time::realtimeSinceStartup() - start);
}

Routine UIEventsMono::WaitSeconds(float seconds) {
    if (NormalSpeed()) {
        co_await WaitForSeconds{seconds};
        co_return;
    }
    const float start = Time::realtimeSinceStartup();
    while (Time::realtimeSinceStartup() - start < seconds) co_await NextFrame{};
}

}  // namespace game
