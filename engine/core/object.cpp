#include "engine/core/object.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"

namespace engine {

Object::Object() : handle_(ObjectRegistry::Register(this)), instanceId_(NextInstanceId()) {}

Object::Object(std::string objectName)
    : name(std::move(objectName)),
      handle_(ObjectRegistry::Register(this)),
      instanceId_(NextInstanceId()) {}

Object::Object(const Object& other)
    : name(other.name), handle_(ObjectRegistry::Register(this)), instanceId_(NextInstanceId()) {}

Object::~Object() { ObjectRegistry::Unregister(handle_); }

int Object::NextInstanceId() {
    static int last = 0;
    return ++last;
}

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
        if (auto* component = dynamic_cast<Component*>(object))
            gameObject = component->gameObject();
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

Component* Object::InstantiateComponent(const Component* original, Transform* parent) {
    if (original == nullptr) {
        Debug::LogError("The object you want to instantiate is null.");
        return nullptr;
    }
    const GameObject* source = original->gameObject();
    std::vector<std::pair<const Object*, Object*>> mapping;
    GameObject* copy = GameObject::CloneHierarchy(*source, parent, &mapping);
    if (parent == nullptr) {
        copy->transform()->SetPositionAndRotation(source->transform()->position(),
                                                  source->transform()->rotation());
    }
    auto it =
        std::lower_bound(mapping.begin(), mapping.end(), original,
                         [](const auto& entry, const Object* key) { return entry.first < key; });
    // Awake of the copy may destroy it.
    Ref<Component> match;
    if (it != mapping.end() && it->first == original) match = static_cast<Component*>(it->second);
    GameObject::FinishClone(copy);
    return match.get();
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

}  // namespace engine
