#pragma once

#include <string>

#include "engine/core/object_registry.h"

namespace engine {

class Component;
class GameObject;
class Transform;
struct Vector3;
struct Quaternion;

// Base of everything the engine tracks: game objects and their components.
// Each object owns a registry slot, which is what Ref<T> handles point at.
class Object {
public:
    Object();
    explicit Object(std::string objectName);
    // A copy is a new object: it takes a fresh slot and only the name.
    Object(const Object& other);
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    ObjectRegistry::Handle handle() const { return handle_; }
    // Unique among all objects made since start-up (slots are reused, ids not).
    int GetInstanceID() const { return instanceId_; }

    std::string name;

    // Takes effect at the end of the frame, or after `delay` seconds of
    // scaled time: OnDisable, then OnDestroy, then handles read null.
    static void Destroy(Object* object, float delay = 0.0f);
    // Destroys at once; for engine code that knows nothing is iterating.
    static void DestroyImmediate(Object* object);

    static GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
    static GameObject* Instantiate(const GameObject* original, const Vector3& position,
                                   const Quaternion& rotation, Transform* parent = nullptr);
    // Copies the component's object and returns the matching component.
    template <class T>
    static T* Instantiate(const T* original, Transform* parent = nullptr);

    static void DontDestroyOnLoad(Object* object);

private:
    // The copy of `original` within a copy of its object, or null.
    static Component* InstantiateComponent(const Component* original, Transform* parent);

    static int NextInstanceId();

    ObjectRegistry::Handle handle_;
    int instanceId_;
};

}  // namespace engine
