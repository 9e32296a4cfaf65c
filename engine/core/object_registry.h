#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class Object;

// Slot table behind Ref<T>: a handle is (slot, generation); a slot's
// generation moves on when its object dies, so old handles read null.
class ObjectRegistry {
public:
    struct Handle {
        std::uint32_t slot = 0;
        std::uint32_t generation = 0;  // 0 never names a live object
    };

    static Handle Register(Object* object);
    static void Unregister(Handle handle);
    static Object* Resolve(Handle handle) {
        if (handle.generation == 0 || handle.slot >= slots().size()) return nullptr;
        const Slot& slot = slots()[handle.slot];
        return slot.generation == handle.generation ? slot.object : nullptr;
    }
    static std::size_t liveCount();

private:
    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 0;
    };
    static std::vector<Slot>& slots();
};

}  // namespace engine
