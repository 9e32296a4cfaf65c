#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Object;

// Owns every game object and carries out destruction. Subsystems that keep
// global state (physics, tweens, input...) register a reset hook so that a
// test or a restart begins from nothing.
class Runtime {
public:
    static GameObject* Own(std::unique_ptr<GameObject> object);
    static const std::vector<std::unique_ptr<GameObject>>& objects();

    static void ScheduleDestroy(Object* object, double dueTime);
    // Carries out every destruction that is due (end of frame).
    static void ProcessDueDestroys(double now);
    static void DestroyNow(Object* object);

    // Runs after everything was destroyed by Reset; replaces a hook of the
    // same name.
    static void SetResetHook(const std::string& name, std::function<void()> hook);
    // Destroys every object and scene and puts time, routines and
    // subsystems back to their start state.
    static void Reset();

private:
    static void DestroyGameObject(GameObject* object);
    static void Release(GameObject* object);
};

}  // namespace engine
