#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color.h"

// The game's ball colours by name, each with the small mark that the
// colour-marks setting draws for players who cannot tell some colours apart.
class BallPalette {
public:
    enum class Mark {
        Circle,
        Triangle,
        Square,
        Diamond,
        Ring,
        Star,
        Cross,
        Heart,
        Bar,
        Dot,
        Hollow
    };

    struct Entry {
        std::string name;
        engine::Color colour;
        Mark mark;
    };

    static const std::vector<Entry>& Entries();
    static std::optional<Entry> Find(std::string_view name);
    // "red, orange, ..." for messages.
    static std::string Names();
    // A colour from "#RRGGBB".
    static engine::Color FromHex(std::string_view hex);
};
