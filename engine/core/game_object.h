#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/component_cast.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace engine {

class Scene;

// An object in a scene: a name, a tag, a layer, an active switch, a transform
// and the components attached to it. Game objects are owned by the runtime;
// code holds them through Ref<GameObject> or within one function.
class GameObject : public Object {
public:
    // Creates an active object in the scene being built (or the active one).
    template <class TTransform = Transform>
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    ~GameObject() override;

    Transform* transform() const { return transform_; }
    template <class T>
    T* transformAs() const {
        return ComponentCast<T>::From(transform_);
    }
    Scene* scene() const { return scene_; }

    std::string tag = "Untagged";
    bool CompareTag(std::string_view other) const { return tag == other; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Moves on whenever an existing object changes parent (a new object
    // cannot change anyone's chain of parents). Caches of values derived from
    // the parent chain (an interface element's rectangle) compare it to know
    // they still hold.
    static std::uint64_t reparentRevision() { return ReparentRevision(); }

    // Active objects of the loaded scenes.
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

private:
    friend class Object;
    friend class Transform;
    friend class Component;
    friend class Runtime;
    friend class SceneManager;

    GameObject(std::string name, std::unique_ptr<Transform> transform);
    // A copy of the object alone: name, tag, layer and the active switch.
    GameObject(const GameObject& other, std::unique_ptr<Transform> transform);

    static GameObject* Adopt(std::unique_ptr<GameObject> object, Transform* parent);
    // Instantiate: copies the hierarchy asleep, points references into the
    // original at the copies, then wakes the copy up.
    // `mapping` receives the pairs (original, copy), sorted by original.
    static GameObject* CloneHierarchy(
        const GameObject& original, Transform* parent,
        std::vector<std::pair<const Object*, Object*>>* mapping = nullptr);
    static GameObject* CloneObject(const GameObject& source, Transform* parent,
                                   std::vector<std::pair<const Object*, Object*>>& mapping);
    static void FinishClone(GameObject* copy);
    void SetSuspended(bool suspended);
    Component* Attach(std::unique_ptr<Component> component, Component::Cloner cloner);
    void ActivateNewComponent(Component* component);
    void Reparent(Transform* parent, bool worldPositionStays);
    void UpdateActiveInHierarchy();
    void PropagateActive(bool parentActive);
    // Awake (if not yet) and enable each component; disable each and tell
    // it the object went inactive.
    void WakeComponents();
    void SleepComponents();
    template <class Walk>
    void WalkComponents(Walk&& walk);
    void MoveToScene(Scene* scene);
    int RootSiblingIndex() const;
    void SetRootSiblingIndex(int index);
    void RemoveComponent(Component* component);
    void DropDestroyedComponents();

    static std::uint64_t& ReparentRevision();

    template <class T>
    static std::unique_ptr<Component> CloneAs(const Component& source) {
        if constexpr (std::is_copy_constructible_v<T>) {
            return std::make_unique<T>(static_cast<const T&>(source));
        } else {
            return nullptr;
        }
    }
    template <class T>
    void CollectInChildren(std::vector<T*>& found, bool includeInactive, bool firstOnly) const;

    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    Scene* scene_ = nullptr;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    // While an instantiated hierarchy is put together nothing wakes up.
    bool suspended_ = false;
    bool destroyPending_ = false;
    // Built by a scene builder that is still running: its components wake
    // once every object of the scene exists.
    bool awakeDeferred_ = false;
    int walkingComponents_ = 0;
    std::size_t ownerIndex_ = 0;
};

template <class TTransform>
GameObject* GameObject::Create(std::string name, Transform* parent) {
    static_assert(std::is_base_of_v<Transform, TTransform>);
    auto transform = std::make_unique<TTransform>();
    transform->cloner_ = &CloneAs<TTransform>;
    std::unique_ptr<GameObject> object(new GameObject(std::move(name), std::move(transform)));
    return Adopt(std::move(object), parent);
}

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    static_assert(!std::is_base_of_v<Transform, T>, "the transform comes with the object");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* added = component.get();
    Attach(std::move(component), &CloneAs<T>);
    ActivateNewComponent(added);
    return added;
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& component : components_) {
        if (component->destroyed_) continue;
        if (auto* match = ComponentCast<T>::From(component.get())) return match;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> found;
    for (const auto& component : components_) {
        if (component->destroyed_) continue;
        if (auto* match = ComponentCast<T>::From(component.get())) found.push_back(match);
    }
    return found;
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& found, bool includeInactive,
                                   bool firstOnly) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& component : components_) {
        if (component->destroyed_) continue;
        if (auto* match = ComponentCast<T>::From(component.get())) {
            found.push_back(match);
            if (firstOnly) return;
        }
    }
    for (Transform* child : transform_->children()) {
        child->gameObject()->CollectInChildren(found, includeInactive, firstOnly);
        if (firstOnly && !found.empty()) return;
    }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> found;
    CollectInChildren(found, includeInactive, true);
    return found.empty() ? nullptr : found.front();
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    CollectInChildren(found, includeInactive, false);
    return found;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (Transform* node = transform_; node != nullptr; node = node->parent()) {
        GameObject* object = node->gameObject();
        if (!includeInactive && !object->activeInHierarchy_) continue;
        if (T* match = object->GetComponent<T>()) return match;
    }
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}

template <class T>
std::vector<T*> Component::GetComponents() const {
    return gameObject_->GetComponents<T>();
}

template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}

template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}

template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return gameObject_->GetComponentInParent<T>(includeInactive);
}

template <class T>
T* Object::Instantiate(const T* original, Transform* parent) {
    static_assert(std::is_base_of_v<Component, T>);
    return static_cast<T*>(InstantiateComponent(original, parent));
}

}  // namespace engine
