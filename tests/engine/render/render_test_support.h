#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/debug.h"
#include "engine/core/runtime.h"
#include "engine/core/screen.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/render_settings.h"
#include "engine/render/window.h"
#include "tests/support/gl_context_required.h"
#include "tests/support/log_capture.h"

using namespace engine;

// A fresh runtime and a captured log for every test.
class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::Reset();
        RenderPipeline::Uninstall();
        RenderSettings::Reset();
        Screen::SetSize(540, 960);
        log_ = LogCapture::Install();
    }
    void TearDown() override {
        Debug::ResetLogHandler();
        RenderPipeline::SetOverlayProvider(nullptr);
        RenderPipeline::Uninstall();
        Runtime::Reset();
    }
    int errors() const { return log_->Count(LogType::Error); }

    std::shared_ptr<LogCapture> log_;
};

// One GL context for the whole test program (opening one per test is slow).
// Null when this machine has neither the offscreen driver nor a display.
// Kept open to the very end: closing it at exit unloads the GL driver, whose
// leftovers the leak checker would then blame on the test.
inline Window* SharedGLWindow() {
    static Window* window = Window::OpenOffscreen(64, 64).release();
    return window;
}

#define SKIP_WITHOUT_GL()                                                                     \
    do {                                                                                      \
        if (!SharedGLWindow()) {                                                              \
            END_TEST_WITHOUT_GL_CONTEXT(                                                      \
                "neither SDL's offscreen driver nor an X display works here (try xvfb-run)"); \
        }                                                                                     \
    } while (0)
