#include "content/prefabs/level_themes.h"

#include "content/prefabs/ball_palette.h"

using namespace engine;

// The moulds are pale enough for every ball colour, white included, to stand
// out on them (the mint one is kept to levels without white balls); the
// interface shades keep at least 4.2:1 against the cream background.
const std::vector<LevelThemes::Entry>& LevelThemes::Entries() {
    static const std::vector<Entry> entries = {
        {"blue", BallPalette::FromHex("#CFE3F7"), BallPalette::FromHex("#2A65A8")},
        {"pink", BallPalette::FromHex("#F6D3DF"), BallPalette::FromHex("#A63E6F")},
        {"mint", BallPalette::FromHex("#E3F1D9"), BallPalette::FromHex("#2B7448")},
        {"lilac", BallPalette::FromHex("#E4DAF5"), BallPalette::FromHex("#6C4CC2")},
        {"aqua", BallPalette::FromHex("#C6EAE7"), BallPalette::FromHex("#1B7470")}};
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
