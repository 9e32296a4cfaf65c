#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "game/util/action_registry.h"

namespace game {

// A configured action: a method of a chosen object, named as the action
// registry knows it ("AnimateTransformFunctions.AnimateTransform"), with the
// values to call it with. Scenes write these down as data; the target is a
// reference like a button's persistent calls, so a copy of the hierarchy
// calls the copied target.
struct EventDelegate {
    engine::Ref<engine::Object> target;
    std::string methodName;
    std::vector<ActionValue> parameters;

    EventDelegate() = default;
    EventDelegate(engine::Object* newTarget, std::string name, std::vector<ActionValue> values = {})
        : target(newTarget), methodName(std::move(name)), parameters(std::move(values)) {}

    // Whether an action was configured at all (an empty entry is skipped).
    bool isValid() const { return !methodName.empty(); }
    // Runs it; false, with one warning line, when it could not.
    bool Execute() const { return ActionRegistry::Invoke(target.get(), methodName, parameters); }
};

}  // namespace game
