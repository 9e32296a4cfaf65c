#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

// CI runs the suites where an OpenGL context can be made (under Xvfb when the
// machine has no display), and says so with CI=true. There a test that finds
// no context has found a broken machine, so it fails instead of skipping:
// a silent skip would let every drawing test pass unrun.
inline bool GLContextRequired() {
    const char* ci = std::getenv("CI");
    return ci != nullptr && std::string_view(ci) == "true";
}

// Ends a test that could not make an OpenGL context: a skip, or a failure
// when CI=true. `why` is streamed after the message.
#define END_TEST_WITHOUT_GL_CONTEXT(why)                                         \
    do {                                                                         \
        if (GLContextRequired()) {                                               \
            GTEST_FAIL() << "no OpenGL context, and CI=true needs one: " << why; \
        }                                                                        \
        GTEST_SKIP() << "no OpenGL context: " << why;                            \
    } while (false)
