#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"

namespace engine {

class GameObject;
class Transform;

// Something attached to a game object. Components are copied member by
// member when their object is instantiated, so they keep plain copyable state.
class Component : public Object {
public:
    Component() = default;
    Component(const Component& other) : Object(other) {}
    ~Component() override = default;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    // Defined in game_object.h.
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

    // A component is live while its object is active in the hierarchy and,
    // for behaviours, while it is enabled.
    bool isLive() const { return live_; }
    bool awakened() const { return awakened_; }
    bool destroyPending() const { return destroyPending_; }

protected:
    // Engine hooks, in this order over a component's life: awake once (the
    // first time its object is active), enable/disable each time it becomes
    // live or stops being live, destroy once.
    virtual void OnEngineAwake() {}
    virtual void OnEngineEnable() {}
    virtual void OnEngineDisable() {}
    virtual void OnEngineDestroy() {}
    // The object stopped being active in the hierarchy; called after the
    // disable hooks, for every component, live or not.
    virtual void OnEngineDeactivate() {}
    // Whether the component wants to be live when its object is active.
    virtual bool wantsLive() const { return true; }
    // Re-evaluates liveness after a change that may affect it.
    void RefreshLive();

private:
    friend class GameObject;
    friend class Behaviour;
    friend class Runtime;
    using Cloner = std::unique_ptr<Component> (*)(const Component&);

    void Awaken();
    void SetLive(bool live);
    void RunDestroy();

    GameObject* gameObject_ = nullptr;
    Cloner cloner_ = nullptr;
    bool awakened_ = false;
    bool live_ = false;
    bool destroyPending_ = false;
    bool destroyed_ = false;
};

}  // namespace engine
