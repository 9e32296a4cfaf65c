#include "content/levels/level_check.h"

#include <string>

#include "content/levels/level_folder.h"
#include "content/levels/level_regions.h"
#include "engine/core/printable_text.h"

using namespace engine;

namespace {

std::string Describe(const LevelData& level) {
    const std::vector<LevelRegion> regions = LevelRegions::Find(level);
    std::string capacities;
    int total = 0;
    for (const LevelRegion& region : regions) {
        if (!capacities.empty()) capacities += " ";
        capacities += std::to_string(region.capacity);
        total += region.capacity;
    }
    std::string colours;
    for (const LevelPaletteEntry& entry : level.palette) {
        if (!colours.empty()) colours += " ";
        colours += entry.colourName;
    }
    std::string flags;
    for (const auto& [on, name] :
         {std::pair{level.bonus, "bonus"}, std::pair{level.special, "special"},
          std::pair{level.customDesign, "custom design"}, std::pair{level.liquid, "liquid"}}) {
        if (on) flags += std::string(" (") + name + ")";
    }
    // The name is the file's own text and may hold an escape sequence.
    return "level " + std::to_string(level.number) + " \"" + PrintableText::OneLine(level.name) +
           "\"" + flags + ": " + std::to_string(regions.size()) + " areas, capacities " +
           capacities + ", " + std::to_string(total) + " balls, colours " + colours;
}

}  // namespace

int LevelCheck::Run(const std::vector<std::filesystem::path>& files, std::ostream& out,
                    std::ostream& errors) {
    const std::filesystem::path folder = LevelFolder::BuiltIn();
    const LevelFolder::Result result =
        files.empty() ? LevelFolder::Load(folder) : LevelFolder::LoadFiles(files);
    for (const LevelData& level : result.levels) out << Describe(level) << "\n";
    // The level reader shows control characters as '?'; stray bytes of
    // broken UTF-8 in a quoted key are escaped here before they reach the
    // terminal.
    for (const std::string& error : result.errors) errors << PrintableText::OneLine(error) << "\n";
    if (result.levels.empty()) {
        errors << LevelFolder::NoValidLevel(files.empty() ? folder.string() : "the given files")
               << "\n";
    }
    return result.errors.empty() && !result.levels.empty() ? 0 : 1;
}
