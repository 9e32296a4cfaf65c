#pragma once

#include <cstdint>
#include <filesystem>
#include <limits>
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
    enum class ReadStatus {
        Read,
        // Nothing at that path (a link to nothing is unreadable, not missing).
        Missing,
        // Not a regular file (a folder, a named pipe, a device), or the
        // system refused to open or read it.
        Unreadable,
        // A regular file larger than the reader accepts.
        TooLarge,
    };
    struct ReadResult {
        ReadStatus status = ReadStatus::Missing;
        std::string contents;
        // Why it was not read, for a log line.
        std::string error;
    };
    static constexpr std::uintmax_t kNoSizeLimit = std::numeric_limits<std::uintmax_t>::max();

    // False with the reason in `error` when the file could not be written;
    // the old file is then untouched. The temporary file has a name of its
    // own per write, so two writers never share one.
    static bool Write(const std::filesystem::path& file, std::string_view contents,
                      std::string* error = nullptr);
    // Reads a regular file whole (links are followed), never more than
    // `largest` bytes. Anything else is unreadable and is never opened in a
    // way that could block or read without end.
    static ReadResult ReadRegular(const std::filesystem::path& file,
                                  std::uintmax_t largest = kNoSizeLimit);
    // ReadRegular without a size limit; nothing when the file is missing or
    // unreadable.
    static std::optional<std::string> Read(const std::filesystem::path& file,
                                           std::string* error = nullptr);

    // Whether a file name is one of the temporary names Write uses
    // ("<name>.tmp-<process>-<count>").
    static bool IsTemporaryName(std::string_view fileName);
    // Removes the temporary files a killed run left in `folder`; only regular
    // files with our temporary names go. Returns how many were removed.
    static int RemoveStaleTemporaries(const std::filesystem::path& folder);

    // At most this many kept-aside copies of one file are held.
    static constexpr int kMostKeptAside = 3;
    enum class AsideMode { Copy, Move };
    struct AsideResult {
        // Where the content now lies aside; empty when it could not be kept.
        std::filesystem::path path;
        // An earlier copy already held the same content, so nothing new was
        // written (a moved file is then removed).
        bool alreadyKept = false;
        std::string error;
    };
    // Keeps a damaged file for whoever wants to look at it, as
    // "<file>.bad-<unix seconds>" (numbered on when that name is taken): a
    // copy, or the file itself moved there. One copy per distinct content;
    // when kMostKeptAside copies are held, the newest gives way to the new
    // one, so the first damaged file (the likeliest to hold real progress)
    // is never removed.
    static AsideResult KeepAside(const std::filesystem::path& file, AsideMode mode);
};

}  // namespace engine
