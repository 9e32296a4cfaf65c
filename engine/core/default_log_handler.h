#pragma once

#include <cstdio>
#include <filesystem>
#include <mutex>

#include "engine/core/log_handler.h"

namespace engine {

// Prints warnings and errors to stderr (plain lines only when verbose) and
// every line to the log file of the data folder once one is opened.
class DefaultLogHandler : public LogHandler {
public:
    ~DefaultLogHandler() override;

    void LogFormat(LogType type, const Object* context, std::string_view message) override;

    bool OpenLogFile(const std::filesystem::path& path);
    void CloseLogFile();
    void SetEchoPlainLines(bool echo) { echoPlainLines_ = echo; }

private:
    std::mutex mutex_;
    std::FILE* file_ = nullptr;
    bool echoPlainLines_ = true;
};

}  // namespace engine
