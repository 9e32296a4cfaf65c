#include "engine/core/default_log_handler.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <string>
#include <system_error>

#include "engine/core/object.h"
#include "engine/core/printable_text.h"

namespace engine {

namespace {

const char* Prefix(LogType type) {
    switch (type) {
        case LogType::Warning:
            return "warning: ";
        case LogType::Error:
            return "error: ";
        case LogType::Exception:
            return "exception: ";
        case LogType::Log:
            break;
    }
    return "";
}

const char* Level(LogType type) {
    switch (type) {
        case LogType::Warning:
            return "warning";
        case LogType::Error:
            return "error";
        case LogType::Exception:
            return "exception";
        case LogType::Log:
            break;
    }
    return "info";
}

// The message without the blank lines some callers end it with.
std::string_view Trimmed(std::string_view message) {
    const std::size_t end = message.find_last_not_of(" \t\r\n");
    return end == std::string_view::npos ? std::string_view() : message.substr(0, end + 1);
}

// The message and its context's name, with carriage returns dropped (a
// line of a file written elsewhere) and every other control character shown
// escaped: messages quote files, and their bytes must not reach the terminal.
std::string Text(const Object* context, std::string_view message) {
    std::string text(Trimmed(message));
    if (context != nullptr) text += " (" + context->name + ")";
    std::erase(text, '\r');
    return PrintableText::KeepingLines(text);
}

std::string TerminalLine(LogType type, const Object* context, std::string_view message) {
    return Prefix(type) + Text(context, message) + '\n';
}

// UTC with milliseconds, so that lines from runs on different machines sort.
std::string TimeStamp() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[40];
    const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    std::snprintf(text + length, sizeof text - length, ".%03dZ", static_cast<int>(millis));
    return text;
}

// Every line of the file starts with the stamp and the level, also the
// continuation lines of a message that holds line breaks.
std::string FileLines(LogType type, const Object* context, std::string_view message) {
    const std::string head = TimeStamp() + " " + Level(type) + " ";
    std::string lines = head;
    for (char c : Text(context, message)) {
        lines += c;
        if (c == '\n') lines += head;
    }
    lines += '\n';
    return lines;
}

}  // namespace

DefaultLogHandler::~DefaultLogHandler() { CloseLogFile(); }

void DefaultLogHandler::LogFormat(LogType type, const Object* context, std::string_view message) {
    std::lock_guard lock(mutex_);
    if (type != LogType::Log || echoPlainLines_) {
        std::fputs(TerminalLine(type, context, message).c_str(), stderr);
    }
    if (file_ == nullptr) return;
    const std::string lines = FileLines(type, context, message);
    if (fileSize_ > 0 && fileSize_ + lines.size() > kLogFileCap) RotateLocked();
    if (file_ == nullptr) return;
    std::fputs(lines.c_str(), file_);
    std::fflush(file_);
    fileSize_ += lines.size();
}

bool DefaultLogHandler::OpenLogFile(const std::filesystem::path& path, std::string* error) {
    std::lock_guard lock(mutex_);
    if (file_ != nullptr) std::fclose(file_);
    path_ = path;
    const std::string problem = OpenLocked();
    if (error != nullptr) *error = problem;
    return problem.empty();
}

std::string DefaultLogHandler::OpenLocked() {
    file_ = nullptr;
    fileSize_ = 0;
    // A link at the log's name is not followed: appending through it would
    // add the game's lines to whatever file it points at. Nor does the open
    // wait on a named pipe put there.
    const int descriptor = ::open(
        path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        if (errno == ELOOP) return "it is a link, which the log does not write through";
        // What a named pipe without a reader gives.
        if (errno == ENXIO) return "it is not a regular file";
        return std::strerror(errno);
    }
    struct stat info {};
    if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(descriptor);
        return "it is not a regular file";
    }
    file_ = ::fdopen(descriptor, "a");
    if (file_ == nullptr) {
        ::close(descriptor);
        return std::strerror(errno);
    }
    fileSize_ = static_cast<std::uintmax_t>(info.st_size);
    return {};
}

void DefaultLogHandler::RotateLocked() {
    std::fclose(file_);
    file_ = nullptr;
    std::filesystem::path older = path_;
    older += ".1";
    std::error_code failure;
    std::filesystem::rename(path_, older, failure);
    // When the file cannot be moved it starts over, so the cap holds anyway.
    if (failure) std::filesystem::remove(path_, failure);
    OpenLocked();
}

void DefaultLogHandler::CloseLogFile() {
    std::lock_guard lock(mutex_);
    if (file_ != nullptr) std::fclose(file_);
    file_ = nullptr;
    fileSize_ = 0;
}

}  // namespace engine
