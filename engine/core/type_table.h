#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <typeinfo>

namespace engine {

// A small map from a concrete class (its type_info, compared by address) to
// what was worked out about it once. Lookups run for every component of every
// interface element each frame, so it is a flat open-addressed table: a
// probe or two, no allocation. A class seen under two type_info objects just
// gets two entries with the same answer. Past `kSlots` classes the rest are
// reported as not found, and the caller works the answer out again.
template <class Value>
class TypeTable {
public:
    const Value* Find(const std::type_info* type) const {
        for (std::size_t probe = 0, slot = SlotOf(type); probe < kSlots; ++probe) {
            const Entry& entry = entries_[(slot + probe) % kSlots];
            if (entry.type == type) return &entry.value;
            if (entry.type == nullptr) return nullptr;
        }
        return nullptr;
    }

    void Insert(const std::type_info* type, Value value) {
        for (std::size_t probe = 0, slot = SlotOf(type); probe < kSlots; ++probe) {
            Entry& entry = entries_[(slot + probe) % kSlots];
            if (entry.type == nullptr || entry.type == type) {
                entry = {type, value};
                return;
            }
        }
    }

private:
    static constexpr std::size_t kSlots = 64;
    struct Entry {
        const std::type_info* type = nullptr;
        Value value{};
    };
    static std::size_t SlotOf(const std::type_info* type) {
        const auto bits = reinterpret_cast<std::uintptr_t>(type);
        return static_cast<std::size_t>((bits >> 4) ^ (bits >> 12)) % kSlots;
    }

    std::array<Entry, kSlots> entries_{};
};

}  // namespace engine
