#include "engine/core/object.h"

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"

Object::Object() : handle_(ObjectRegistry::Register(this)) {}

Object::Object(std::string objectName)
    : name(std::move(objectName)), handle_(ObjectRegistry::Register(this)) {}

Object::Object(const Object& other) : name(other.name), handle_(ObjectRegistry::Register(this)) {}

Object::~Object() { ObjectRegistry::Unregister(handle_); }

void Object::Destroy(Object* object, float delay) {
    if (object == nullptr) return;
    Runtime::ScheduleDestroy(object, Time::timeAsDouble() + (delay > 0.0f ? delay : 0.0));
}

void Object::DestroyImmediate(Object* object) {
    if (object != nullptr) Runtime::DestroyNow(object);
}

void Object::DontDestroyOnLoad(Object* object) {
    GameObject* gameObject = dynamic_cast<GameObject*>(object);
    if (gameObject == nullptr) {
        if (auto* component = dynamic_cast<Component*>(object)) gameObject = component->gameObject();
    }
    if (gameObject == nullptr) return;
    Transform* root = gameObject->transform()->root();
    if (root != gameObject->transform()) {
        Debug::LogWarning("DontDestroyOnLoad only works for root objects; keeping its root",
                          gameObject);
    }
    SceneManager::MoveToPersistentScene(root->gameObject());
}

GameObject* Object::Instantiate(const GameObject* original, Transform* parent) {
    if (original == nullptr) {
        Debug::LogError("The object you want to instantiate is null.");
        return nullptr;
    }
    GameObject* copy = GameObject::CloneHierarchy(*original, parent);
    if (parent == nullptr) {
        copy->transform()->SetPositionAndRotation(original->transform()->position(),
                                                  original->transform()->rotation());
    }
    GameObject::FinishClone(copy);
    return copy;
}

GameObject* Object::Instantiate(const GameObject* original, const Vector3& position,
                                const Quaternion& rotation, Transform* parent) {
    if (original == nullptr) {
        Debug::LogError("The object you want to instantiate is null.");
        return nullptr;
    }
    GameObject* copy = GameObject::CloneHierarchy(*original, parent);
    copy->transform()->SetPositionAndRotation(position, rotation);
    GameObject::FinishClone(copy);
    return copy;
}
