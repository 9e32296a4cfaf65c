#include "engine/core/component.h"

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"

namespace engine {

Transform* Component::transform() const { return gameObject_->transform(); }

const std::string& Component::tag() const { return gameObject_->tag; }

bool Component::CompareTag(std::string_view tag) const { return gameObject_->CompareTag(tag); }

void Component::Awaken() {
    if (awakened_ || destroyed_ || SceneManager::DeferAwake(gameObject_)) return;
    awakened_ = true;
    OnEngineAwake();
}

void Component::RefreshLive() {
    const bool live = !destroyed_ && gameObject_->activeInHierarchy() && awakened_ && wantsLive();
    SetLive(live);
}

void Component::SetLive(bool live) {
    if (live_ == live) return;
    live_ = live;
    if (live) {
        OnEngineEnable();
    } else {
        OnEngineDisable();
    }
}

void Component::RunDestroy() {
    if (destroyed_) return;
    SetLive(false);
    destroyed_ = true;
    if (awakened_) OnEngineDestroy();
}

}  // namespace engine
