#pragma once

#include <cstdio>
#include <cstdlib>

// The engine's checks of programming errors: a bad index, a dead Ref
// dereferenced, a template that cannot be copied whole. A build with the
// MARBLECAST_CHECKS option (the checked, debug and sanitizer presets) stops
// on a failed one with its message; any other build does not evaluate the
// condition and goes on with the fallback the code documents.
#ifdef MARBLECAST_CHECKS
#define ENGINE_CHECK(condition, message) \
    ((condition) ? static_cast<void>(0)  \
                 : ::engine::EngineCheckFailed(message, #condition, __FILE__, __LINE__))
#else
#define ENGINE_CHECK(condition, message) static_cast<void>(0)
#endif

namespace engine {

[[noreturn]] inline void EngineCheckFailed(const char* message, const char* condition,
                                           const char* file, int line) {
    std::fprintf(stderr, "%s:%d: engine check failed: %s (%s)\n", file, line, message, condition);
    std::abort();
}

}  // namespace engine
