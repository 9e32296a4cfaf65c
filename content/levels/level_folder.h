#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "content/levels/level_data.h"

// The level catalogue as files: every level file of a folder, in the order
// of their numbers. A bad file is left out with its message and the others
// are read on.
class LevelFolder {
public:
    struct Result {
        std::vector<LevelData> levels;
        // One line per file left out, in file-name order.
        std::vector<std::string> errors;
    };

    // <assets>/levels of the running game (the --assets folder when given).
    static std::filesystem::path BuiltIn();
    // The *.json files of `folder`; a missing folder gives one error.
    static Result Load(const std::filesystem::path& folder);
    // What to say when a catalogue has no level at all (the game then exits
    // with status 2).
    static std::string NoValidLevel(const std::string& where);
    // The given files, in the order of their numbers.
    static Result LoadFiles(const std::vector<std::filesystem::path>& files);

    // The built-in folder as this run has it: read and checked on first use
    // and kept until the runtime is reset for the next run, so that a scene
    // load reads no file (a large one stalled every change of level).
    static const Result& ThisRun();
    // The lines of ThisRun's bad files (and the no-valid-level one) the first
    // time they are asked for and none after it: a run says each of them once.
    static std::vector<std::string> UnreportedErrors();
};
