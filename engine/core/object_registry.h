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
    // Inline, as every Ref dereference comes here: a bounds check, two loads
    // and a compare. A slot in the table has been registered at least once,
    // so its generation is never 0 and the empty handle reads null too.
    static Object* Resolve(Handle handle) {
        if (handle.slot >= slotCount_) return nullptr;
        const Slot& slot = slotData_[handle.slot];
        return slot.generation == handle.generation ? slot.object : nullptr;
    }
    static std::size_t liveCount();

private:
    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 0;
    };
    static std::vector<Slot>& slots();
    // The table as Resolve reads it, kept in step with slots() by Register.
    // Plain constants before start-up, so objects made while statics are
    // initialised resolve correctly whatever the order.
    static inline const Slot* slotData_ = nullptr;
    static inline std::uint32_t slotCount_ = 0;
};

}  // namespace engine
