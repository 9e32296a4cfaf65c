#include "engine/core/game_object.h"

#include <algorithm>

#include "engine/core/debug.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/engine_check.h"

namespace engine {

GameObject::GameObject(std::string name, std::unique_ptr<Transform> transform)
    : Object(std::move(name)) {
    Component::Cloner cloner = transform->cloner_;
    transform_ = static_cast<Transform*>(Attach(std::move(transform), cloner));
}

GameObject::GameObject(const GameObject& other, std::unique_ptr<Transform> transform)
    : Object(other), tag(other.tag), layer_(other.layer_), activeSelf_(other.activeSelf_) {
    Component::Cloner cloner = transform->cloner_;
    transform_ = static_cast<Transform*>(Attach(std::move(transform), cloner));
}

GameObject::~GameObject() = default;

std::uint64_t& GameObject::ReparentRevision() {
    static std::uint64_t revision = 1;
    return revision;
}

GameObject* GameObject::Adopt(std::unique_ptr<GameObject> object, Transform* parent) {
    GameObject* adopted = Runtime::Own(std::move(object));
    Scene* scene =
        parent != nullptr ? parent->gameObject()->scene_ : SceneManager::sceneForNewObjects();
    adopted->scene_ = scene;
    if (parent != nullptr) {
        adopted->transform_->Attach(parent, -1);
    } else if (scene != nullptr) {
        scene->AddRoot(adopted);
    }
    adopted->UpdateActiveInHierarchy();
    return adopted;
}

Component* GameObject::Attach(std::unique_ptr<Component> component, Component::Cloner cloner) {
    component->gameObject_ = this;
    component->cloner_ = cloner;
    component->name = name;
    components_.push_back(std::move(component));
    return components_.back().get();
}

void GameObject::ActivateNewComponent(Component* component) {
    if (!activeInHierarchy_ || suspended_) return;
    Ref<Component> alive(component);
    component->Awaken();
    if (alive) component->RefreshLive();
}

GameObject* GameObject::CloneHierarchy(const GameObject& original, Transform* parent,
                                       std::vector<std::pair<const Object*, Object*>>* pairs) {
    std::vector<std::pair<const Object*, Object*>> mapping;
    RefBase::BeginRecording();
    GameObject* copy = CloneObject(original, parent, mapping);
    std::sort(mapping.begin(), mapping.end());
    RefBase::ForEachRecorded([&mapping](RefBase& ref) {
        const Object* target = ref.object();
        auto it = std::lower_bound(
            mapping.begin(), mapping.end(), target,
            [](const auto& entry, const Object* key) { return entry.first < key; });
        if (it != mapping.end() && it->first == target) ref.Retarget(it->second);
    });
    RefBase::EndRecording();
    if (pairs != nullptr) *pairs = std::move(mapping);
    return copy;
}

GameObject* GameObject::CloneObject(const GameObject& source, Transform* parent,
                                    std::vector<std::pair<const Object*, Object*>>& mapping) {
    // Taken first: a copy placed below its own original joins that list.
    const std::vector<Transform*> children = source.transform_->children();
    std::unique_ptr<Component> transform = source.transform_->cloner_(*source.transform_);
    std::unique_ptr<Transform> ownedTransform(static_cast<Transform*>(transform.release()));
    ownedTransform->cloner_ = source.transform_->cloner_;
    std::unique_ptr<GameObject> object(new GameObject(source, std::move(ownedTransform)));
    object->suspended_ = true;
    GameObject* copy = Adopt(std::move(object), parent);
    mapping.emplace_back(&source, copy);
    mapping.emplace_back(source.transform_, copy->transform_);
    for (std::size_t i = 1; i < source.components_.size(); ++i) {
        const Component& component = *source.components_[i];
        if (component.destroyed_) continue;
        std::unique_ptr<Component> clone = component.cloner_(component);
        if (!clone) {
            Debug::LogError("A component of '" + source.name +
                            "' cannot be copied; it is left out");
            // A template the game copies must be copyable whole: a copy
            // without one of its parts is a programming error, stopped in
            // checked builds; release builds go on with the log line.
            ENGINE_CHECK(false,
                         "a component that cannot be copied is left out of an Instantiate copy");
            continue;
        }
        mapping.emplace_back(&component, copy->Attach(std::move(clone), component.cloner_));
    }
    for (Transform* child : children) {
        CloneObject(*child->gameObject(), copy->transform_, mapping);
    }
    return copy;
}

void GameObject::SetSuspended(bool suspended) {
    suspended_ = suspended;
    for (Transform* child : transform_->children()) child->gameObject()->SetSuspended(suspended);
}

void GameObject::FinishClone(GameObject* copy) {
    copy->SetSuspended(false);
    copy->UpdateActiveInHierarchy();
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    UpdateActiveInHierarchy();
}

void GameObject::UpdateActiveInHierarchy() {
    Transform* parent = transform_->parent();
    PropagateActive(parent == nullptr || parent->gameObject()->activeInHierarchy_);
}

void GameObject::PropagateActive(bool parentActive) {
    const bool active = parentActive && activeSelf_ && !suspended_;
    Ref<GameObject> self(this);
    if (active != activeInHierarchy_) {
        activeInHierarchy_ = active;
        if (active) {
            WakeComponents();
        } else {
            SleepComponents();
        }
        if (!self) return;
    }
    // Children follow even when this object did not change, in case one of
    // them was suspended or moved under it.
    const std::vector<Transform*> children = transform_->children();
    for (Transform* child : children) {
        if (!self) return;
        if (child->parent() != transform_) continue;
        child->gameObject()->PropagateActive(activeInHierarchy_);
    }
}

// Components may add, remove or deactivate things from their callbacks, so
// the walks go by index and re-check after each call; a component destroyed
// meanwhile stays in the list until the walk ends.
template <class Walk>
void GameObject::WalkComponents(Walk&& walk) {
    Ref<GameObject> self(this);
    ++walkingComponents_;
    walk(self);
    if (!self) return;
    if (--walkingComponents_ == 0) DropDestroyedComponents();
}

void GameObject::WakeComponents() {
    WalkComponents([this](const Ref<GameObject>& self) {
        for (std::size_t i = 0; i < components_.size() && self && activeInHierarchy_; ++i) {
            components_[i]->Awaken();
        }
        for (std::size_t i = 0; i < components_.size() && self && activeInHierarchy_; ++i) {
            components_[i]->RefreshLive();
        }
    });
}

void GameObject::SleepComponents() {
    WalkComponents([this](const Ref<GameObject>& self) {
        for (std::size_t i = 0; i < components_.size() && self && !activeInHierarchy_; ++i) {
            components_[i]->RefreshLive();
        }
        for (std::size_t i = 0; i < components_.size() && self && !activeInHierarchy_; ++i) {
            components_[i]->OnEngineDeactivate();
        }
    });
}

void GameObject::Reparent(Transform* parent, bool worldPositionStays) {
    const Vector3 position = transform_->position();
    const Quaternion rotation = transform_->rotation();
    const Vector3 scale = transform_->lossyScale();

    if (transform_->parent() != nullptr) {
        transform_->Detach();
    } else if (scene_ != nullptr) {
        scene_->RemoveRoot(this);
    }
    transform_->Attach(parent, -1);
    if (parent == nullptr) {
        if (scene_ != nullptr) scene_->AddRoot(this);
    } else if (parent->gameObject()->scene_ != scene_) {
        MoveToScene(parent->gameObject()->scene_);
    }

    if (worldPositionStays) {
        transform_->SetPositionAndRotation(position, rotation);
        const Vector3 parentScale = parent != nullptr ? parent->lossyScale() : Vector3::one();
        auto divide = [](float value, float by) { return by != 0.0f ? value / by : value; };
        transform_->SetLocalScale({divide(scale.x, parentScale.x), divide(scale.y, parentScale.y),
                                   divide(scale.z, parentScale.z)});
    }
    transform_->Touched();
    ++ReparentRevision();
    UpdateActiveInHierarchy();
}

void GameObject::MoveToScene(Scene* scene) {
    scene_ = scene;
    for (Transform* child : transform_->children()) child->gameObject()->MoveToScene(scene);
}

int GameObject::RootSiblingIndex() const { return scene_ != nullptr ? scene_->RootIndex(this) : 0; }

void GameObject::SetRootSiblingIndex(int index) {
    if (scene_ != nullptr) scene_->SetRootIndex(this, index);
}

void GameObject::DropDestroyedComponents() {
    if (destroyPending_) return;
    std::erase_if(components_, [](const auto& component) { return component->destroyed_; });
}

void GameObject::RemoveComponent(Component* component) {
    // While the list is walked, or the whole object is going, the component
    // stays (destroyed, so nothing finds it) until it is safe to free it.
    if (walkingComponents_ > 0 || destroyPending_) return;
    auto it = std::find_if(components_.begin(), components_.end(),
                           [component](const auto& owned) { return owned.get() == component; });
    if (it != components_.end()) components_.erase(it);
}

namespace {

template <class Match>
void ForEachActiveObject(Match&& match) {
    for (const auto& object : Runtime::objects()) {
        if (object && object->activeInHierarchy() && !match(object.get())) return;
    }
}

}  // namespace

GameObject* GameObject::Find(std::string_view name) {
    GameObject* found = nullptr;
    ForEachActiveObject([&](GameObject* object) {
        if (object->name == name) found = object;
        return found == nullptr;
    });
    return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    GameObject* found = nullptr;
    ForEachActiveObject([&](GameObject* object) {
        if (object->tag == tag) found = object;
        return found == nullptr;
    });
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> found;
    ForEachActiveObject([&](GameObject* object) {
        if (object->tag == tag) found.push_back(object);
        return true;
    });
    return found;
}

}  // namespace engine
