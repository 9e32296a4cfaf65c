#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "content/levels/level_data.h"

// Reads one level file (assets/levels/NN_name.json) and checks it: fields
// and their types, the palette, the picture and that every region holds a
// ball. A bad file gives one line "file:line: reason" and no level.
class LevelFile {
public:
    // A level is a few kilobytes; a larger file is not one of ours, and is
    // refused unread (a file from --assets may be anything).
    static constexpr std::uintmax_t kLargestFile = 1u << 20;

    struct Result {
        std::optional<LevelData> level;
        std::string error;
    };

    static Result Load(const std::filesystem::path& path);
    // `fileName` only names the file in messages.
    static Result Parse(std::string_view text, const std::string& fileName);
};
