#include "engine/core/default_log_handler.h"

#include <string>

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

std::string FormatLine(LogType type, const Object* context, std::string_view message) {
    std::string line = Prefix(type);
    line.append(message);
    if (context != nullptr) line += " (" + context->name + ")";
    line += '\n';
    return line;
}

}  // namespace

DefaultLogHandler::~DefaultLogHandler() { CloseLogFile(); }

void DefaultLogHandler::LogFormat(LogType type, const Object* context, std::string_view message) {
    const std::string line = FormatLine(type, context, message);
    std::lock_guard lock(mutex_);
    if (type != LogType::Log || echoPlainLines_) std::fputs(line.c_str(), stderr);
    if (file_ != nullptr) {
        std::fputs(line.c_str(), file_);
        std::fflush(file_);
    }
}

bool DefaultLogHandler::OpenLogFile(const std::filesystem::path& path) {
    std::lock_guard lock(mutex_);
    if (file_ != nullptr) std::fclose(file_);
    file_ = std::fopen(path.c_str(), "w");
    return file_ != nullptr;
}

void DefaultLogHandler::CloseLogFile() {
    std::lock_guard lock(mutex_);
    if (file_ != nullptr) std::fclose(file_);
    file_ = nullptr;
}

}  // namespace engine
