#include "content/prefabs/level_themes.h"

#include "content/prefabs/ball_palette.h"

using namespace engine;

// The moulds are pastels deep enough to read apart from the cream backdrop
// and from the palest balls (white, yellow) lying in them, yet light beside
// every saturated ball colour; the interface shades keep at least 4.2:1
// against the cream background.
const std::vector<LevelThemes::Entry>& LevelThemes::Entries() {
    static const std::vector<Entry> entries = {
        {"blue", BallPalette::FromHex("#B4D4F4"), BallPalette::FromHex("#2A65A8")},
        {"pink", BallPalette::FromHex("#F2BCD0"), BallPalette::FromHex("#A63E6F")},
        {"mint", BallPalette::FromHex("#C4E6B4"), BallPalette::FromHex("#2B7448")},
        {"lilac", BallPalette::FromHex("#D2C4F0"), BallPalette::FromHex("#6C4CC2")},
        {"aqua", BallPalette::FromHex("#A8DEDA"), BallPalette::FromHex("#1B7470")}};
    return entries;
}

std::optional<LevelThemes::Entry> LevelThemes::Find(std::string_view name) {
    for (const Entry& entry : Entries()) {
        if (entry.name == name) return entry;
    }
    return std::nullopt;
}

std::string LevelThemes::Names() {
    std::string names;
    for (const Entry& entry : Entries()) {
        if (!names.empty()) names += ", ";
        names += entry.name;
    }
    return names;
}
