#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

// A hash table from 64-bit keys (a pair of collider serials, a manifold's
// address) to values, with open addressing: the physics step looks up
// thousands of pairs per step, and node-based maps spent most of that time in
// the allocator. Key 0 marks a free slot and cannot be stored.
template <class Value>
class PairTable {
public:
    PairTable() { slots_.resize(kMinimumCapacity); }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    Value* Find(std::uint64_t key) {
        return const_cast<Value*>(static_cast<const PairTable&>(*this).Find(key));
    }
    const Value* Find(std::uint64_t key) const {
        for (std::size_t i = Home(key);; i = Next(i)) {
            if (slots_[i].key == key) return &slots_[i].value;
            if (slots_[i].key == 0) return nullptr;
        }
    }

    // The value for the key, default-made when it was missing; `inserted`
    // tells which.
    Value& Emplace(std::uint64_t key, bool& inserted) {
        if ((size_ + 1) * 4 > slots_.size() * 3) Grow();
        std::size_t i = Home(key);
        for (; slots_[i].key != 0; i = Next(i)) {
            if (slots_[i].key == key) {
                inserted = false;
                return slots_[i].value;
            }
        }
        slots_[i].key = key;
        slots_[i].value = Value{};
        ++size_;
        inserted = true;
        return slots_[i].value;
    }

    bool Erase(std::uint64_t key) {
        std::size_t i = Home(key);
        for (; slots_[i].key != key; i = Next(i)) {
            if (slots_[i].key == 0) return false;
        }
        // Shift later entries of the same run back, so that no tombstones are
        // needed.
        for (std::size_t next = Next(i); slots_[next].key != 0; next = Next(next)) {
            const std::size_t home = Home(slots_[next].key);
            const bool movable =
                i <= next ? (home <= i || home > next) : (home <= i && home > next);
            if (movable) {
                slots_[i] = std::move(slots_[next]);
                i = next;
            }
        }
        slots_[i].key = 0;
        slots_[i].value = Value{};
        --size_;
        return true;
    }

    // Calls fn(key, value) for every entry; fn must not add or erase.
    template <class Fn>
    void ForEach(Fn&& fn) {
        for (Slot& slot : slots_) {
            if (slot.key != 0) fn(slot.key, slot.value);
        }
    }

private:
    static constexpr std::size_t kMinimumCapacity = 64;

    struct Slot {
        std::uint64_t key = 0;
        Value value{};
    };

    std::size_t Home(std::uint64_t key) const {
        key ^= key >> 33;
        key *= 0xff51afd7ed558ccdull;
        key ^= key >> 33;
        return static_cast<std::size_t>(key) & (slots_.size() - 1);
    }
    std::size_t Next(std::size_t i) const { return (i + 1) & (slots_.size() - 1); }

    void Grow() {
        std::vector<Slot> old = std::exchange(slots_, std::vector<Slot>(slots_.size() * 2));
        size_ = 0;
        for (Slot& slot : old) {
            if (slot.key == 0) continue;
            bool inserted = false;
            Emplace(slot.key, inserted) = std::move(slot.value);
        }
    }

    std::vector<Slot> slots_;
    std::size_t size_ = 0;
};

}  // namespace engine
