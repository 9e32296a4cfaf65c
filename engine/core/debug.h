#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/log_handler.h"

namespace engine {

class DefaultLogHandler;

// The global logger the whole program writes through. The handler can be
// replaced at run time (the publisher SDK filters lines with its own).
class Debug {
public:
    static void Log(std::string_view message, const Object* context = nullptr);
    static void LogWarning(std::string_view message, const Object* context = nullptr);
    static void LogError(std::string_view message, const Object* context = nullptr);
    static void LogException(std::string_view what, const Object* context = nullptr);
    // Inside a catch block: logs the exception in flight, prefixed by `where`.
    static void LogCurrentException(std::string_view where, const Object* context = nullptr);
    // Runs game code for the engine; what it throws is logged with its
    // context and goes no further, so one faulty script does not end a frame.
    template <class Fn>
    static void Guarded(std::string_view where, const Object* context, Fn&& fn) {
        try {
            fn();
        } catch (...) {
            LogCurrentException(where, context);
        }
    }

    static std::shared_ptr<LogHandler> logHandler();
    static void SetLogHandler(std::shared_ptr<LogHandler> handler);
    // Restores the stderr handler (with the log file, when one was opened).
    static void ResetLogHandler();
    // The stderr/log-file handler, also when another one is installed.
    static DefaultLogHandler& defaultHandler();

private:
    static void Write(LogType type, const Object* context, std::string_view message);
};

}  // namespace engine
