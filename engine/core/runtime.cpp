#include "engine/core/runtime.h"

#include <algorithm>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/player_loop.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"

namespace engine {

namespace {

struct PendingDestroy {
    ObjectRegistry::Handle target;
    double due = 0.0;
};

struct RuntimeState {
    std::vector<std::unique_ptr<GameObject>> objects;
    std::vector<PendingDestroy> pending;
    std::vector<std::pair<std::string, std::function<void()>>> resetHooks;
};

// Kept for the whole process: objects alive at exit are left to the system
// rather than destroyed after the statics they rely on.
RuntimeState& State() {
    static auto* state = new RuntimeState();
    return *state;
}

void CollectSubtree(GameObject* object, std::vector<GameObject*>& out) {
    out.push_back(object);
    for (Transform* child : object->transform()->children()) {
        CollectSubtree(child->gameObject(), out);
    }
}

}  // namespace

GameObject* Runtime::Own(std::unique_ptr<GameObject> object) {
    auto& objects = State().objects;
    object->ownerIndex_ = objects.size();
    objects.push_back(std::move(object));
    return objects.back().get();
}

const std::vector<std::unique_ptr<GameObject>>& Runtime::objects() { return State().objects; }

void Runtime::ScheduleDestroy(Object* object, double dueTime) {
    State().pending.push_back({object->handle(), dueTime});
}

void Runtime::ProcessDueDestroys(double now) {
    auto& pending = State().pending;
    // Destruction callbacks may schedule more; those wait for the next frame.
    std::vector<PendingDestroy> due;
    std::vector<PendingDestroy> later;
    for (const PendingDestroy& entry : pending) (entry.due <= now ? due : later).push_back(entry);
    pending = std::move(later);
    for (const PendingDestroy& entry : due) {
        if (Object* object = ObjectRegistry::Resolve(entry.target)) DestroyNow(object);
    }
}

void Runtime::DestroyNow(Object* object) {
    if (auto* gameObject = dynamic_cast<GameObject*>(object)) {
        DestroyGameObject(gameObject);
        return;
    }
    auto* component = dynamic_cast<Component*>(object);
    if (component == nullptr) {
        // Meshes, materials and textures belong to whoever holds them and go
        // with their last holder.
        Debug::LogWarning("Destroy ignores '" + object->name +
                              "': only game objects and components are destroyed",
                          object);
        return;
    }
    if (component->destroyed_) return;
    if (dynamic_cast<Transform*>(component) != nullptr) {
        Debug::LogError("Destroying the transform of an object is not allowed; destroy the object",
                        component);
        return;
    }
    GameObject* owner = component->gameObject();
    component->destroyPending_ = true;
    component->RunDestroy();
    // Handles read null from here on, even if the component itself has to
    // wait for a walk over its object's components to end.
    ObjectRegistry::Unregister(component->handle());
    owner->RemoveComponent(component);
}

void Runtime::DestroyGameObject(GameObject* object) {
    if (object->destroyPending_) return;
    std::vector<GameObject*> subtree;
    CollectSubtree(object, subtree);
    std::vector<Ref<GameObject>> alive;
    for (GameObject* member : subtree) {
        member->destroyPending_ = true;
        alive.emplace_back(member);
        for (auto& component : member->components_) component->destroyPending_ = true;
    }
    // Disable everything first, then destroy: as in a scene unload.
    for (const Ref<GameObject>& member : alive) {
        if (!member) continue;
        for (std::size_t i = 0; i < member->components_.size(); ++i) {
            member->components_[i]->SetLive(false);
        }
    }
    for (const Ref<GameObject>& member : alive) {
        if (!member) continue;
        for (std::size_t i = 0; i < member->components_.size(); ++i) {
            member->components_[i]->RunDestroy();
        }
    }
    // The callbacks may have created objects below the dying ones; they go
    // with them rather than stay behind without a parent.
    for (const Ref<GameObject>& member : alive) {
        if (!member) continue;
        const std::vector<Transform*> children = member->transform()->children();
        for (Transform* child : children) {
            if (!child->gameObject()->destroyPending_) DestroyGameObject(child->gameObject());
        }
    }
    // Backwards through the walk: children before their parent and later
    // siblings first, so each object is the last child of its parent when it
    // is taken out, which costs nothing.
    for (auto it = alive.rbegin(); it != alive.rend(); ++it) {
        if (*it) Release(it->get());
    }
}

void Runtime::Release(GameObject* object) {
    if (object->transform()->parent() != nullptr) {
        object->transform()->Detach();
    } else if (object->scene_ != nullptr) {
        object->scene_->RemoveRoot(object);
    }
    auto& objects = State().objects;
    const std::size_t index = object->ownerIndex_;
    std::unique_ptr<GameObject> owned = std::move(objects[index]);
    if (index + 1 != objects.size()) {
        objects[index] = std::move(objects.back());
        objects[index]->ownerIndex_ = index;
    }
    objects.pop_back();
    owned.reset();
}

void Runtime::SetResetHook(const std::string& name, std::function<void()> hook) {
    auto& hooks = State().resetHooks;
    for (auto& entry : hooks) {
        if (entry.first == name) {
            entry.second = std::move(hook);
            return;
        }
    }
    hooks.emplace_back(name, std::move(hook));
}

void Runtime::Reset() {
    RoutineScheduler::Reset();
    auto& objects = State().objects;
    while (!objects.empty()) {
        GameObject* root = objects.back()->transform()->root()->gameObject();
        DestroyGameObject(root);
    }
    // OnDisable and OnDestroy may have started routines or invocations.
    RoutineScheduler::Reset();
    State().pending.clear();
    PlayerLoop::Reset();
    SceneManager::Reset();
    Time::Reset();
    for (auto& [name, hook] : State().resetHooks) hook();
}

}  // namespace engine
