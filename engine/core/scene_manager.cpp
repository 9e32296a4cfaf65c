#include "engine/core/scene_manager.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <map>
#include <utility>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/runtime_initialize.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"

namespace engine {

namespace {

struct PendingLoad {
    std::string name;
    std::shared_ptr<AsyncOperation> operation;  // null for a plain load
    int framesLeft = 0;
    int framesTotal = 1;
};

struct SceneState {
    std::map<std::string, SceneManager::Builder> builders;
    std::unique_ptr<Scene> active = std::make_unique<Scene>("Untitled", 1);
    std::unique_ptr<Scene> persistent = std::make_unique<Scene>("DontDestroyOnLoad", 0);
    Scene* building = nullptr;
    // Objects made by the running builder whose components wait for Awake,
    // in the order they first asked.
    bool deferringAwake = false;
    std::vector<Ref<GameObject>> awaitingAwake;
    std::vector<PendingLoad> pending;
    int asyncFrames = 4;
    int nextHandle = 2;
};

SceneState& State() {
    static SceneState state;
    return state;
}

}  // namespace

void SceneManager::RegisterScene(const std::string& name, Builder builder) {
    State().builders[name] = std::move(builder);
}

bool SceneManager::HasScene(const std::string& name) { return State().builders.count(name) != 0; }

bool SceneManager::LoadScene(const std::string& name) {
    if (!HasScene(name)) {
        Debug::LogError("Scene '" + name + "' couldn't be loaded because it is not registered");
        return false;
    }
    State().pending.push_back({name, nullptr, 0, 1});
    return true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    if (!HasScene(name)) {
        Debug::LogError("Scene '" + name + "' couldn't be loaded because it is not registered");
        return nullptr;
    }
    auto operation = std::make_shared<AsyncOperation>();
    const int frames = State().asyncFrames;
    State().pending.push_back({name, operation, frames, frames});
    return operation;
}

void SceneManager::SetAsyncLoadFrames(int frames) { State().asyncFrames = frames < 1 ? 1 : frames; }

Scene& SceneManager::GetActiveScene() { return *State().active; }

Scene& SceneManager::persistentScene() { return *State().persistent; }

Scene* SceneManager::sceneForNewObjects() {
    return State().building != nullptr ? State().building : State().active.get();
}

void SceneManager::MoveToPersistentScene(GameObject* root) {
    Scene* persistent = State().persistent.get();
    if (root->scene_ == persistent) return;
    if (root->scene_ != nullptr) root->scene_->RemoveRoot(root);
    persistent->AddRoot(root);
    root->MoveToScene(persistent);
}

bool SceneManager::loadPending() { return !State().pending.empty(); }

void SceneManager::ProcessPendingLoads() {
    auto& pending = State().pending;
    if (pending.empty()) return;
    // Only the newest request counts, as when several loads are asked for
    // in one frame.
    PendingLoad& load = pending.back();
    if (load.operation) {
        if (load.framesLeft > 0) --load.framesLeft;
        if (load.framesLeft > 0 || !load.operation->allowSceneActivation) {
            load.operation->progress_ =
                0.9f * static_cast<float>(load.framesTotal - load.framesLeft) / load.framesTotal;
            return;
        }
    }
    PendingLoad chosen = std::move(load);
    pending.clear();
    SwitchTo(chosen.name);
    if (chosen.operation) {
        chosen.operation->progress_ = 1.0f;
        chosen.operation->done_ = true;
        chosen.operation->completed.Invoke(*chosen.operation);
    }
}

namespace {

// Destroys the roots of a scene with everything below them. OnDisable and
// OnDestroy may create objects, which join the same scene; a few rounds
// catch those too.
void UnloadRoots(Scene& scene) {
    for (int round = 0; round < 8 && scene.rootCount() > 0; ++round) {
        std::vector<Ref<GameObject>> roots;
        for (GameObject* root : scene.GetRootGameObjects()) roots.emplace_back(root);
        for (const Ref<GameObject>& root : roots) {
            if (root) Runtime::DestroyNow(root.get());
        }
    }
}

// The old scene's memory is free but the allocator keeps its pages; handed
// back now, what stays resident after each level is what the new scene
// holds. Twenty levels played headless: resident after level 20 40.1 MB
// instead of 45.4 MB, and the rise from level 5 to 20 3.6 MB instead of 7.8.
void GiveBackFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace

void SceneManager::SwitchTo(const std::string& name) {
    RuntimeInitialize::BeforeSceneLoad();
    SceneState& state = State();
    // The old scene stays active, and the one new objects join, while it is
    // unloaded.
    UnloadRoots(*state.active);
    std::unique_ptr<Scene> old =
        std::exchange(state.active, std::make_unique<Scene>(name, state.nextHandle++));
    state.building = state.active.get();
    const std::vector<GameObject*> leftovers = old->GetRootGameObjects();
    if (!leftovers.empty()) {
        Debug::LogWarning("objects kept appearing while scene '" + old->name() +
                          "' was unloaded; they stay in '" + name + "'");
    }
    for (GameObject* root : leftovers) {
        old->RemoveRoot(root);
        state.active->AddRoot(root);
        root->MoveToScene(state.active.get());
    }
    // A copy, as a builder may register scenes itself; what it throws is
    // logged, leaving the scene as far as it got.
    const Builder builder = state.builders[name];
    state.deferringAwake = true;
    Debug::Guarded("building scene '" + name + "' failed", nullptr,
                   [&builder, &state] { builder(*state.active); });
    state.deferringAwake = false;
    state.building = nullptr;
    state.active->loaded_ = true;
    WakeBuiltObjects();
    // What Awake destroyed (a duplicate of a kept object, say) goes now,
    // before the scene's first frame: it never starts and is never drawn.
    Runtime::ProcessDueDestroys(Time::timeAsDouble());
    GiveBackFreedMemory();
    Debug::Log("Scene '" + name + "' loaded");
    RuntimeInitialize::AfterSceneLoad();
}

bool SceneManager::DeferAwake(GameObject* object) {
    SceneState& state = State();
    if (!state.deferringAwake) return false;
    if (!object->awakeDeferred_) {
        object->awakeDeferred_ = true;
        state.awaitingAwake.emplace_back(object);
    }
    return true;
}

// Every object of the scene exists, with the fields its builder set, so Find
// in Awake sees them all. Each object wakes as when it is activated.
void SceneManager::WakeBuiltObjects() {
    const std::vector<Ref<GameObject>> waiting = std::exchange(State().awaitingAwake, {});
    for (const Ref<GameObject>& object : waiting) {
        if (object) object->awakeDeferred_ = false;
    }
    for (const Ref<GameObject>& object : waiting) {
        if (object && object->activeInHierarchy()) object->WakeComponents();
    }
}

void SceneManager::Reset() {
    SceneState& state = State();
    state.pending.clear();
    state.building = nullptr;
    state.deferringAwake = false;
    state.awaitingAwake.clear();
    state.active = std::make_unique<Scene>("Untitled", 1);
    state.persistent = std::make_unique<Scene>("DontDestroyOnLoad", 0);
}

}  // namespace engine
