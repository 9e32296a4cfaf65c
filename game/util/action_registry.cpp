#include "game/util/action_registry.h"

#include <unordered_map>

#include "engine/core/debug.h"

using namespace engine;

namespace game {

namespace {

std::unordered_map<std::string, ActionRegistry::Invoker>& Actions() {
    static std::unordered_map<std::string, ActionRegistry::Invoker> actions;
    return actions;
}

// The engine's own switch, which many lists of actions end with.
void SetActive(GameObject& object, bool active) { object.SetActive(active); }

void RegisterEngineActions() {
    static const bool registered = [] {
        Actions()["GameObject.SetActive"] =
            [](Object& target, const std::vector<ActionValue>& values, std::string& fault) {
                GameObject* object = ActionRegistry::Resolve<GameObject>(&target);
                const bool* active = values.size() == 1 ? std::get_if<bool>(&values[0]) : nullptr;
                if (object == nullptr || active == nullptr) {
                    fault = "it takes a game object and one true or false";
                    return false;
                }
                SetActive(*object, *active);
                return true;
            };
        return true;
    }();
    (void)registered;
}

}  // namespace

void ActionRegistry::Add(const std::string& name, Invoker invoker) {
    Actions()[name] = std::move(invoker);
}

bool ActionRegistry::Contains(const std::string& name) {
    RegisterEngineActions();
    return Actions().contains(name);
}

bool ActionRegistry::Invoke(Object* target, const std::string& name,
                            const std::vector<ActionValue>& values) {
    RegisterEngineActions();
    const auto found = Actions().find(name);
    std::string fault;
    if (found == Actions().end()) {
        fault = "no action has that name";
    } else if (target == nullptr) {
        fault = "its target is gone or was never set";
    } else if (found->second(*target, values, fault)) {
        return true;
    }
    Debug::LogWarning("Action \"" + name + "\" did not run: " + fault);
    return false;
}

}  // namespace game
