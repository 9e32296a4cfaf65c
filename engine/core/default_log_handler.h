#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>

#include "engine/core/log_handler.h"

namespace engine {

// Prints warnings and errors to stderr (plain lines only when verbose) and
// every line, with its time stamp and level, to the log file of the data
// folder once one is opened.
class DefaultLogHandler : public LogHandler {
public:
    // A long run logs about 65 KB a level; past this size the file moves to
    // <name>.1 (replacing the older one) and a new file begins, so the log
    // never takes more than twice this on disk.
    static constexpr std::uintmax_t kLogFileCap = 5u * 1024u * 1024u;

    ~DefaultLogHandler() override;

    void LogFormat(LogType type, const Object* context, std::string_view message) override;

    // Appends to the file, so that the lines of a run that crashed are still
    // there after the next start. False, with the reason in `error`, when the
    // path is not a regular file that can be written (a link is refused, not
    // followed); the lines then go to the terminal only.
    bool OpenLogFile(const std::filesystem::path& path, std::string* error = nullptr);
    void CloseLogFile();
    void SetEchoPlainLines(bool echo) { echoPlainLines_ = echo; }

private:
    // Empty when the file is open, else why not.
    std::string OpenLocked();
    void RotateLocked();

    std::mutex mutex_;
    std::FILE* file_ = nullptr;
    std::filesystem::path path_;
    std::uintmax_t fileSize_ = 0;
    bool echoPlainLines_ = true;
};

}  // namespace engine
