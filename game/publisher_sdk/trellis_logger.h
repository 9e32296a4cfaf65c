#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "engine/core/log_handler.h"

namespace Kestrel {

// The program's global logger once the SDK has started: every line of the
// game, the engine and the SDK passes through it and reaches the wrapped
// engine logger only while the settings ask for verbose logging. Without
// settings nothing is filtered, so a broken install still explains itself.
class TrellisLogger : public engine::LogHandler {
public:
    // `verbose` answers whether lines are printed, asked on every line.
    TrellisLogger(std::shared_ptr<engine::LogHandler> engineLogger, std::function<bool()> verbose)
        : engineLogger_(std::move(engineLogger)), verbose_(std::move(verbose)) {}

    const std::shared_ptr<engine::LogHandler>& logHandler() const { return engineLogger_; }
    void SetLogHandler(std::shared_ptr<engine::LogHandler> handler) {
        engineLogger_ = std::move(handler);
    }

    bool IsLogTypeAllowed(engine::LogType logType) const;

    void LogFormat(engine::LogType logType, const engine::Object* context,
                   std::string_view message) override;
    void Log(std::string_view tag, std::string_view message,
             const engine::Object* context = nullptr);
    void LogWarning(std::string_view tag, std::string_view message,
                    const engine::Object* context = nullptr);
    // Printed as a warning: an SDK error must not read as the game's own.
    void LogError(std::string_view tag, std::string_view message,
                  const engine::Object* context = nullptr);
    void LogException(std::string_view what, const engine::Object* context = nullptr);

private:
    std::shared_ptr<engine::LogHandler> engineLogger_;
    std::function<bool()> verbose_;
};

}  // namespace Kestrel
