/*
 * Filters log lines and passes the rest to a wrapped handler. The tagged helpers and LogException
 * all end in LogFormat, so the verbose check and the null check are made in one place.
 */
#include "game/publisher_sdk/trellis_logger.h"

#include <string>

using namespace engine;

namespace Kestrel {

namespace {

// Builds "Ads: ready" from the tag "Ads" and the message "ready".
std::string Tagged(std::string_view tag, std::string_view message) {
    std::string line(tag);
    line += ": ";
    line += message;
    return line;
}

}  // namespace

// The type is not looked at: with verbose logging off, errors and exceptions are dropped too. An
// empty function lets everything through.
bool TrellisLogger::IsLogTypeAllowed(LogType) const { return !verbose_ || verbose_(); }

void TrellisLogger::LogFormat(LogType logType, const Object* context, std::string_view message) {
    // A logger without a wrapped handler drops the line quietly.
    if (!IsLogTypeAllowed(logType) || !engineLogger_) return;
    engineLogger_->LogFormat(logType, context, message);
}

void TrellisLogger::Log(std::string_view tag, std::string_view message, const Object* context) {
    LogFormat(LogType::Log, context, Tagged(tag, message));
}

void TrellisLogger::LogWarning(std::string_view tag, std::string_view message,
                               const Object* context) {
    LogFormat(LogType::Warning, context, Tagged(tag, message));
}

void TrellisLogger::LogError(std::string_view tag, std::string_view message,
                             const Object* context) {
    LogFormat(LogType::Warning, context, Tagged(tag, message));
}

void TrellisLogger::LogException(std::string_view what, const Object* context) {
    LogFormat(LogType::Exception, context, what);
}

}  // namespace Kestrel
