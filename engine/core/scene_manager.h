#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/async_operation.h"

namespace engine {

class Scene;
class GameObject;

// Scenes are made by registered builders. A load replaces the active scene at
// the end of the frame; objects kept with DontDestroyOnLoad live in a
// persistent scene that is never unloaded.
class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    static void RegisterScene(const std::string& name, Builder builder);
    static bool HasScene(const std::string& name);

    // Builds the scene at the end of this frame; false for an unknown name.
    static bool LoadScene(const std::string& name);
    // Reports progress over at least `frames` frames, then builds the scene at
    // the end of a frame. Null for an unknown name.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    static void SetAsyncLoadFrames(int frames);

    static Scene& GetActiveScene();
    static Scene& persistentScene();
    // The scene that newly created objects join: the one being built, else
    // the active one.
    static Scene* sceneForNewObjects();
    static void MoveToPersistentScene(GameObject* root);

    // End of frame: advances asynchronous loads and carries out a pending load.
    static void ProcessPendingLoads();
    static bool loadPending();
    static void Reset();

private:
    friend class Component;

    static void SwitchTo(const std::string& name);
    // While a builder runs, the components of the objects it makes wait for
    // their Awake until it returns: true when `object` waits.
    static bool DeferAwake(GameObject* object);
    static void WakeBuiltObjects();
};

}  // namespace engine
