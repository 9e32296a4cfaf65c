#pragma once

#include <string_view>

namespace engine {

class Object;

enum class LogType { Log, Warning, Error, Exception };

// Where every log line of the program goes. The default handler prints to
// stderr and the log file; the publisher SDK installs a filtering one.
class LogHandler {
public:
    virtual ~LogHandler() = default;
    virtual void LogFormat(LogType type, const Object* context, std::string_view message) = 0;
};

}  // namespace engine
