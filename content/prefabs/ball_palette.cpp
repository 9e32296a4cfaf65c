#include "content/prefabs/ball_palette.h"

#include <cstdlib>

using namespace engine;

namespace {

float Channel(std::string_view hex, std::size_t at) {
    const std::string digits(hex.substr(at, 2));
    return static_cast<float>(std::strtol(digits.c_str(), nullptr, 16)) / 255.0f;
}

}  // namespace

Color BallPalette::FromHex(std::string_view hex) {
    if (!hex.empty() && hex.front() == '#') hex.remove_prefix(1);
    if (hex.size() != 6) return Color::white();
    return Color(Channel(hex, 0), Channel(hex, 2), Channel(hex, 4), 1.0f);
}

// Saturated, apart from each other and from the pastel moulds; the marks
// tell apart the pairs that colour-vision deficiencies merge (red/green,
// blue/purple, orange/yellow).
const std::vector<BallPalette::Entry>& BallPalette::Entries() {
    static const std::vector<Entry> entries = {{"red", FromHex("#E8453C"), Mark::Circle},
                                               {"orange", FromHex("#F39A1E"), Mark::Triangle},
                                               {"yellow", FromHex("#F7D13B"), Mark::Square},
                                               {"green", FromHex("#3DB36B"), Mark::Diamond},
                                               {"teal", FromHex("#1FB5B0"), Mark::Ring},
                                               {"blue", FromHex("#3A7BE0"), Mark::Star},
                                               {"purple", FromHex("#8E5BD8"), Mark::Cross},
                                               {"pink", FromHex("#F06CA8"), Mark::Heart},
                                               {"brown", FromHex("#9A6A44"), Mark::Bar},
                                               {"white", FromHex("#F4F1EA"), Mark::Dot},
                                               {"black", FromHex("#3B3743"), Mark::Hollow}};
    return entries;
}

std::optional<BallPalette::Entry> BallPalette::Find(std::string_view name) {
    for (const Entry& entry : Entries()) {
        if (entry.name == name) return entry;
    }
    return std::nullopt;
}

std::string BallPalette::Names() {
    std::string names;
    for (const Entry& entry : Entries()) {
        if (!names.empty()) names += ", ";
        names += entry.name;
    }
    return names;
}
