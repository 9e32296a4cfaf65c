#include "engine/core/default_log_handler.h"

#include <chrono>
#include <ctime>
#include <string>
#include <system_error>

#include "engine/core/object.h"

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

std::string TerminalLine(LogType type, const Object* context, std::string_view message) {
    std::string line = Prefix(type);
    line.append(Trimmed(message));
    if (context != nullptr) line += " (" + context->name + ")";
    line += '\n';
    return line;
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
    std::string text(Trimmed(message));
    if (context != nullptr) text += " (" + context->name + ")";
    std::string lines = head;
    for (char c : text) {
        if (c == '\r') continue;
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

bool DefaultLogHandler::OpenLogFile(const std::filesystem::path& path) {
    std::lock_guard lock(mutex_);
    if (file_ != nullptr) std::fclose(file_);
    path_ = path;
    return OpenLocked();
}

bool DefaultLogHandler::OpenLocked() {
    file_ = std::fopen(path_.c_str(), "a");
    if (file_ == nullptr) return false;
    std::error_code failure;
    const std::uintmax_t size = std::filesystem::file_size(path_, failure);
    fileSize_ = failure ? 0 : size;
    return true;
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
