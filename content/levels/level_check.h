#pragma once

#include <filesystem>
#include <ostream>
#include <vector>

// The command line's level check: reads level files (the built-in folder
// when none is given), prints one line per level with its areas,
// capacities, total balls and colours, and one line per bad file.
class LevelCheck {
public:
    // 0 when every file is good, 1 when any is bad or none is found.
    static int Run(const std::vector<std::filesystem::path>& files, std::ostream& out,
                   std::ostream& errors);
};
