#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color.h"

// The looks a level can take, by the name its level file gives: the pastel
// of its mould and the deeper shade of the same hue its interface texts and
// bars take, so that one level reads apart from the next.
class LevelThemes {
public:
    struct Entry {
        std::string name;
        engine::Color mould;
        engine::Color interface;
    };

    static const std::vector<Entry>& Entries();
    static std::optional<Entry> Find(std::string_view name);
    // "blue, pink, ..." for messages.
    static std::string Names();
};
