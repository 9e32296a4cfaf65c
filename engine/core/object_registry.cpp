#include "engine/core/object_registry.h"

namespace engine {

namespace {

// The registry is never torn down: objects still alive at exit unregister
// during static destruction, whatever order that runs in.
std::vector<std::uint32_t>& FreeSlots() {
    static auto* free = new std::vector<std::uint32_t>();
    return *free;
}

std::size_t& LiveCount() {
    static std::size_t count = 0;
    return count;
}

}  // namespace

std::vector<ObjectRegistry::Slot>& ObjectRegistry::slots() {
    static auto* table = new std::vector<Slot>();
    return *table;
}

ObjectRegistry::Handle ObjectRegistry::Register(Object* object) {
    auto& table = slots();
    auto& free = FreeSlots();
    std::uint32_t index;
    if (free.empty()) {
        index = static_cast<std::uint32_t>(table.size());
        table.push_back({});
        slotData_ = table.data();
        slotCount_ = static_cast<std::uint32_t>(table.size());
    } else {
        index = free.back();
        free.pop_back();
    }
    Slot& slot = table[index];
    slot.object = object;
    if (++slot.generation == 0) slot.generation = 1;
    ++LiveCount();
    return {index, slot.generation};
}

void ObjectRegistry::Unregister(Handle handle) {
    auto& table = slots();
    if (handle.slot >= table.size() || table[handle.slot].generation != handle.generation) return;
    Slot& slot = table[handle.slot];
    slot.object = nullptr;
    if (++slot.generation == 0) slot.generation = 1;
    FreeSlots().push_back(handle.slot);
    --LiveCount();
}

std::size_t ObjectRegistry::liveCount() { return LiveCount(); }

}  // namespace engine
