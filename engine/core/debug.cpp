#include "engine/core/debug.h"

#include <exception>
#include <mutex>
#include <string>

#include "engine/core/default_log_handler.h"

namespace engine {

namespace {

std::mutex& HandlerMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<DefaultLogHandler>& DefaultHandler() {
    static auto handler = std::make_shared<DefaultLogHandler>();
    return handler;
}

std::shared_ptr<LogHandler>& CurrentHandler() {
    static std::shared_ptr<LogHandler> handler = DefaultHandler();
    return handler;
}

}  // namespace

void Debug::Log(std::string_view message, const Object* context) {
    Write(LogType::Log, context, message);
}

void Debug::LogWarning(std::string_view message, const Object* context) {
    Write(LogType::Warning, context, message);
}

void Debug::LogError(std::string_view message, const Object* context) {
    Write(LogType::Error, context, message);
}

void Debug::LogException(std::string_view what, const Object* context) {
    Write(LogType::Exception, context, what);
}

void Debug::LogCurrentException(std::string_view where, const Object* context) {
    std::string message(where);
    if (!std::current_exception()) {
        LogException(message, context);
        return;
    }
    try {
        throw;
    } catch (const std::exception& error) {
        message += ": ";
        message += error.what();
    } catch (...) {
    }
    LogException(message, context);
}

std::shared_ptr<LogHandler> Debug::logHandler() {
    std::lock_guard lock(HandlerMutex());
    return CurrentHandler();
}

void Debug::SetLogHandler(std::shared_ptr<LogHandler> handler) {
    std::lock_guard lock(HandlerMutex());
    CurrentHandler() = handler ? std::move(handler) : DefaultHandler();
}

void Debug::ResetLogHandler() { SetLogHandler(nullptr); }

DefaultLogHandler& Debug::defaultHandler() { return *DefaultHandler(); }

void Debug::Write(LogType type, const Object* context, std::string_view message) {
    std::shared_ptr<LogHandler> handler = logHandler();
    handler->LogFormat(type, context, message);
}

}  // namespace engine
