#pragma once

#include <string>
#include <vector>

namespace engine {

class GameObject;

// A loaded scene: its name and its root objects in order.
class Scene {
public:
    explicit Scene(std::string name, int handle) : name_(std::move(name)), handle_(handle) {}

    const std::string& name() const { return name_; }
    int handle() const { return handle_; }
    bool isLoaded() const { return loaded_; }
    const std::vector<GameObject*>& GetRootGameObjects() const { return roots_; }
    int rootCount() const { return static_cast<int>(roots_.size()); }

private:
    friend class GameObject;
    friend class SceneManager;
    friend class Runtime;

    void AddRoot(GameObject* object);
    void RemoveRoot(const GameObject* object);
    int RootIndex(const GameObject* object) const;
    void SetRootIndex(GameObject* object, int index);

    std::string name_;
    int handle_;
    bool loaded_ = false;
    std::vector<GameObject*> roots_;
};

}  // namespace engine
