#pragma once

#include <cstddef>
#include <vector>

namespace engine {

// Slots that keep their index while they are in use, so that other records
// (and Bullet's user indices) can name them by index. A released slot is
// reset to a fresh value and handed out again before the pool grows, which
// keeps the indices small and the slots dense for the per-step loops.
template <class T>
class SlotPool {
public:
    // The index of a slot holding a fresh value.
    int Acquire() {
        if (free_.empty()) {
            slots_.emplace_back();
            return static_cast<int>(slots_.size() - 1);
        }
        const int index = free_.back();
        free_.pop_back();
        return index;
    }

    // Resets the slot at once (whatever it owns goes) and frees its index.
    void Release(int index) {
        slots_[static_cast<std::size_t>(index)] = T{};
        free_.push_back(index);
    }

    T& operator[](std::size_t index) { return slots_[index]; }
    const T& operator[](std::size_t index) const { return slots_[index]; }

    // The index of a slot from a reference to it.
    int IndexOf(const T& slot) const { return static_cast<int>(&slot - slots_.data()); }

    // Every slot, in use or free (a free one holds a fresh value).
    std::size_t size() const { return slots_.size(); }
    std::size_t inUse() const { return slots_.size() - free_.size(); }
    auto begin() { return slots_.begin(); }
    auto end() { return slots_.end(); }
    auto begin() const { return slots_.begin(); }
    auto end() const { return slots_.end(); }

private:
    std::vector<T> slots_;
    std::vector<int> free_;
};

}  // namespace engine
