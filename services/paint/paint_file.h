#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color32.h"

// Saved paint on disk: one PNG per save name in the "paint" folder of the
// player's data folder, written atomically. Pixels are given and returned
// bottom row first, as textures hold them.
class PaintFile {
public:
    enum class Outcome { Loaded, Missing, Damaged };

    // A plain file name: not empty, no path separators, no "..", no control
    // characters, so a save name can never reach outside the folder.
    static bool IsValidName(std::string_view saveName);
    static std::filesystem::path Folder();
    // Only for valid names.
    static std::filesystem::path PathFor(std::string_view saveName);

    // False when the file could not be written; an old file is then
    // untouched. The first failure of a run is one error line and is
    // reported as unsaved data (see Application::ReportUnsavedData); later
    // ones are only logged.
    static bool Write(const std::filesystem::path& file, int width, int height,
                      const std::vector<engine::Color32>& pixels);
    // The line of the run's first failed write; empty while every write
    // worked. Cleared when the runtime is reset.
    static const std::string& writeFailure();
    // Loaded fills `pixels`. A file that is not a PNG of this size is
    // damaged: it is renamed to "<file>.bad-<unix time>" with one log line,
    // so the next save does not overwrite it. A file larger than
    // LargestFile is damaged without being read, and one whose header
    // declares another size without being decoded.
    static Outcome Read(const std::filesystem::path& file, int width, int height,
                        std::vector<engine::Color32>& pixels);
    // The largest a PNG of width x height pixels can be: its rows stored
    // uncompressed at 16 bits a channel, with the framing of the stored
    // blocks and chunks and room for a few ancillary chunks.
    static std::uintmax_t LargestFile(int width, int height);
    // The signature, the header, the end and the ancillary chunks.
    static constexpr std::uintmax_t kRoomForChunks = 64 * 1024;
};
