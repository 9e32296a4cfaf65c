#pragma once

#include <cstddef>
#include <vector>

namespace engine {

// The live components of one kind, for the renderer to walk each frame.
// Components add themselves when they become live and leave when they stop;
// each keeps its own slot number (the Index member) so leaving costs nothing
// however many thousands there are.
template <class T, std::size_t T::*Index>
class LiveList {
public:
    static const std::vector<T*>& items() { return Storage(); }

    static void Add(T* item) {
        item->*Index = Storage().size();
        Storage().push_back(item);
    }

    static void Remove(T* item) {
        std::vector<T*>& items = Storage();
        const std::size_t index = item->*Index;
        if (index >= items.size() || items[index] != item) return;
        items[index] = items.back();
        items[index]->*Index = index;
        items.pop_back();
    }

private:
    // Never freed: objects still alive when the program exits leave their
    // lists during static destruction, after a plain static would be gone.
    static std::vector<T*>& Storage() {
        static auto* items = new std::vector<T*>();
        return *items;
    }
};

}  // namespace engine
