#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log_handler.h"

using namespace engine;

// Keeps the error lines and nothing else, so a test can tell that a fault was
// reported (once) while the run's ordinary logging stays out of its output.
class ErrorLog : public LogHandler {
public:
    void LogFormat(LogType type, const Object*, std::string_view message) override {
        std::lock_guard lock(mutex_);
        if (type == LogType::Error || type == LogType::Exception) errors_.emplace_back(message);
    }
    std::vector<std::string> errors() {
        std::lock_guard lock(mutex_);
        return errors_;
    }

private:
    std::mutex mutex_;
    std::vector<std::string> errors_;
};
