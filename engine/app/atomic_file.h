#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Whole-file reads and crash-safe writes. A write goes to a temporary file in
// the same folder, is flushed to the disk and then renamed over the old
// file, so a reader sees either the old contents or the new ones, never a
// half-written file.
class AtomicFile {
public:
    // False with the reason in `error` when the file could not be written;
    // the old file is then untouched.
    static bool Write(const std::filesystem::path& file, std::string_view contents,
                      std::string* error = nullptr);
    // Nothing when the file does not exist or cannot be read.
    static std::optional<std::string> Read(const std::filesystem::path& file,
                                           std::string* error = nullptr);
    static std::filesystem::path TemporaryPathFor(const std::filesystem::path& file);
    // Where a damaged file is kept for whoever wants to look at it:
    // "<file>.bad-<unix seconds>", numbered on when that name is taken.
    static std::filesystem::path AsidePathFor(const std::filesystem::path& file);
};

}  // namespace engine
