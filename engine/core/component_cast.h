#pragma once

#include <cstddef>
#include <limits>
#include <type_traits>
#include <typeinfo>

#include "engine/core/component.h"
#include "engine/core/type_table.h"

namespace engine {

// Casts a component to a class or interface it may implement, as dynamic_cast
// would (a derived class is found when a base is asked for), without paying
// for a hierarchy search on every call. Where a target sits inside an object
// depends only on the object's concrete class, so each (concrete class,
// target) pair is worked out once with dynamic_cast and remembered as an
// offset; later casts read the concrete class off the vtable and look the
// offset up. Interface lookups run over every component of every element each
// frame, and most of them fail, which is the expensive case for dynamic_cast.
template <class T>
class ComponentCast {
public:
    static T* From(Component* component) {
        if (component == nullptr) return nullptr;
        if constexpr (std::is_base_of_v<T, Component>) {
            return component;
        } else {
            const std::type_info* type = &typeid(*component);
            TypeTable<std::ptrdiff_t>& known = Known();
            if (const std::ptrdiff_t* offset = known.Find(type)) return At(component, *offset);
            T* match = dynamic_cast<T*>(component);
            known.Insert(type, match == nullptr ? kNoMatch : OffsetOf(component, match));
            return match;
        }
    }

    static const T* From(const Component* component) {
        return From(const_cast<Component*>(component));
    }

private:
    static constexpr std::ptrdiff_t kNoMatch = std::numeric_limits<std::ptrdiff_t>::min();

    static TypeTable<std::ptrdiff_t>& Known() {
        thread_local TypeTable<std::ptrdiff_t> known;
        return known;
    }
    static std::ptrdiff_t OffsetOf(const Component* component, const T* match) {
        return reinterpret_cast<const char*>(match) - reinterpret_cast<const char*>(component);
    }
    static T* At(Component* component, std::ptrdiff_t offset) {
        if (offset == kNoMatch) return nullptr;
        return reinterpret_cast<T*>(reinterpret_cast<char*>(component) + offset);
    }
};

}  // namespace engine
