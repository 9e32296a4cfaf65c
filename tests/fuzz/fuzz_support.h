#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/debug.h"
#include "engine/core/log_handler.h"

// What the fuzz targets share. A target is one function that the fuzzer, or
// the corpus replay of the ordinary test build, calls with each input.

// The lines a reader logs for bad input are expected by the thousand; the
// targets only look for crashes, hangs and broken promises.
class SilentLog : public engine::LogHandler {
public:
    void LogFormat(engine::LogType, const engine::Object*, std::string_view) override {}
};

inline void SilenceLog() {
    static const bool silenced = [] {
        engine::Debug::SetLogHandler(std::make_shared<SilentLog>());
        return true;
    }();
    (void)silenced;
}

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// A broken promise ends the run at once, so the fuzzer keeps the input.
#define FUZZ_CHECK(condition)                                                                  \
    do {                                                                                       \
        if (!(condition)) {                                                                    \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                      \
        }                                                                                      \
    } while (false)
