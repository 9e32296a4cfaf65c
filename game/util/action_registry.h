#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/math/vector3.h"

namespace game {

// One value a configured action passes to its method: what a scene can
// write down. Objects go by reference, so a copied hierarchy's actions point
// at the copies; enumerations are written as their numbers.
using ActionValue =
    std::variant<bool, int, float, std::string, engine::Vector3, engine::Ref<engine::Object>>;

// The methods a configured action may name, by "Class.Method". A class
// registers its own when its first object is made, so every method an
// existing target could run is known. Running an action checks the target's
// class, the number and the kinds of the values, and says in one warning
// line why an action did not run (no such name, its target gone, a wrong
// value) instead of failing.
class ActionRegistry {
public:
    // Writes the reason into `fault` and returns false when it cannot run.
    using Invoker = std::function<bool(engine::Object& target,
                                       const std::vector<ActionValue>& values, std::string& fault)>;

    template <class T, class... Params>
    static void Register(const std::string& name, void (T::*method)(Params...)) {
        Add(name, [method](engine::Object& target, const std::vector<ActionValue>& values,
                           std::string& fault) {
            T* self = Resolve<T>(&target);
            if (self == nullptr) {
                fault = "its target has no part of the kind the action names";
                return false;
            }
            if (values.size() != sizeof...(Params)) {
                fault = "it takes " + std::to_string(sizeof...(Params)) + " values, not " +
                        std::to_string(values.size());
                return false;
            }
            return Call(self, method, values, fault, std::index_sequence_for<Params...>{});
        });
    }

    static bool Contains(const std::string& name);
    // Runs the action; false (and one warning) when it could not.
    static bool Invoke(engine::Object* target, const std::string& name,
                       const std::vector<ActionValue>& values);

    // The object itself when it is a T, else the T beside it: a component
    // of the named game object (or of a named component's object), or the
    // game object of a named component.
    template <class T>
    static T* Resolve(engine::Object* object) {
        if (object == nullptr) return nullptr;
        if (T* same = dynamic_cast<T*>(object)) return same;
        if constexpr (std::is_base_of_v<engine::Component, T>) {
            if (auto* owner = dynamic_cast<engine::GameObject*>(object)) {
                return owner->GetComponent<T>();
            }
            if (auto* part = dynamic_cast<engine::Component*>(object)) {
                return part->gameObject()->GetComponent<T>();
            }
        }
        if constexpr (std::is_same_v<T, engine::GameObject>) {
            if (auto* part = dynamic_cast<engine::Component*>(object)) return part->gameObject();
        }
        return nullptr;
    }

private:
    static void Add(const std::string& name, Invoker invoker);

    template <class T, class... Params, std::size_t... I>
    static bool Call(T* self, void (T::*method)(Params...), const std::vector<ActionValue>& values,
                     std::string& fault, std::index_sequence<I...>) {
        std::tuple<std::optional<std::decay_t<Params>>...> converted{
            ValueAs<std::decay_t<Params>>(values[I])...};
        bool ok = true;
        ((std::get<I>(converted) ? void() : (ok = false, NoteBadValue(fault, I))), ...);
        if (!ok) return false;
        (self->*method)(*std::get<I>(converted)...);
        return true;
    }

    static void NoteBadValue(std::string& fault, std::size_t index) {
        if (fault.empty()) {
            fault = "value " + std::to_string(index + 1) + " is of the wrong kind or is gone";
        }
    }

    template <class P>
    static std::optional<P> ValueAs(const ActionValue& value) {
        if constexpr (std::is_same_v<P, float>) {
            if (const float* number = std::get_if<float>(&value)) return *number;
            if (const int* whole = std::get_if<int>(&value)) return static_cast<float>(*whole);
            return std::nullopt;
        } else if constexpr (std::is_enum_v<P>) {
            if (const int* whole = std::get_if<int>(&value)) return static_cast<P>(*whole);
            return std::nullopt;
        } else if constexpr (std::is_pointer_v<P>) {
            using Pointee = std::remove_pointer_t<P>;
            const auto* ref = std::get_if<engine::Ref<engine::Object>>(&value);
            if (ref == nullptr) return std::nullopt;
            Pointee* object = Resolve<Pointee>(ref->get());
            if (object == nullptr) return std::nullopt;
            return object;
        } else {
            if (const P* same = std::get_if<P>(&value)) return *same;
            return std::nullopt;
        }
    }
};

}  // namespace game
