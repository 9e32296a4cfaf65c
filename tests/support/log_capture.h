#pragma once

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/debug.h"
#include "engine/core/log_handler.h"

using namespace engine;

// Keeps the lines logged during a test instead of printing them, so a test
// can tell that a fault was reported (once), or that nothing was. Lines below
// `lowest` are dropped, which keeps a run's ordinary logging out. Lines may
// come from other threads (audio, file writes).
class LogCapture : public LogHandler {
public:
    struct Line {
        LogType type;
        std::string message;
    };

    explicit LogCapture(LogType lowest = LogType::Log) : lowest_(lowest) {}

    // A fresh capture, installed as the program's log handler; the test puts
    // the default back with Debug::ResetLogHandler.
    static std::shared_ptr<LogCapture> Install(LogType lowest = LogType::Log) {
        auto capture = std::make_shared<LogCapture>(lowest);
        Debug::SetLogHandler(capture);
        return capture;
    }

    // Installs a capture for the life of the object, one test's scope, and
    // puts the default handler back after it.
    class Scope {
    public:
        explicit Scope(LogType lowest = LogType::Log) : capture_(Install(lowest)) {}
        ~Scope() { Debug::ResetLogHandler(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        LogCapture* operator->() const { return capture_.get(); }
        LogCapture& operator*() const { return *capture_; }

    private:
        std::shared_ptr<LogCapture> capture_;
    };

    void LogFormat(LogType type, const Object*, std::string_view message) override {
        if (type < lowest_) return;
        std::lock_guard lock(mutex_);
        lines_.push_back({type, std::string(message)});
    }

    std::vector<Line> lines() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    // The text of every line kept.
    std::vector<std::string> messages() const {
        std::vector<std::string> texts;
        for (const Line& line : lines()) texts.push_back(line.message);
        return texts;
    }
    // The text of the error and exception lines.
    std::vector<std::string> errors() const {
        std::vector<std::string> texts;
        for (const Line& line : lines()) {
            if (line.type == LogType::Error || line.type == LogType::Exception) {
                texts.push_back(line.message);
            }
        }
        return texts;
    }
    // Every line kept, one per line of text.
    std::string text() const {
        std::string joined;
        for (const Line& line : lines()) joined += line.message + '\n';
        return joined;
    }
    int Count(LogType type) const {
        const std::vector<Line> kept = lines();
        return static_cast<int>(std::count_if(
            kept.begin(), kept.end(), [type](const Line& line) { return line.type == type; }));
    }
    bool Contains(std::string_view part) const {
        for (const Line& line : lines()) {
            if (line.message.find(part) != std::string::npos) return true;
        }
        return false;
    }
    bool empty() const {
        std::lock_guard lock(mutex_);
        return lines_.empty();
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        lines_.clear();
    }

private:
    const LogType lowest_;
    mutable std::mutex mutex_;
    std::vector<Line> lines_;
};
