#include "engine/render/render_pipeline.h"

#include <memory>

#include "engine/core/debug.h"
#include "engine/core/player_loop.h"
#include "engine/core/runtime.h"
#include "engine/core/screen.h"
#include "engine/render/gl/gl_framebuffer.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/png_writer.h"
#include "engine/render/render_list.h"
#include "engine/render/render_settings.h"

namespace engine {

namespace {

const char* const kRenderHook = "render.draw";

struct PipelineState {
    RenderPipeline::Backend backend = RenderPipeline::Backend::None;
    std::function<void(UIDrawList&)> overlay;
    RenderList list;
    RenderStats stats;
    std::unique_ptr<GLRenderer> gl;
    std::unique_ptr<GLFramebuffer> offscreen;
    bool drawEachFrame = true;
};

// Never freed: freeing GL objects at exit, after the window and its context
// may be gone, would crash on the way out.
PipelineState& State() {
    static auto* state = new PipelineState();
    return *state;
}

void InstallHook() {
    if (!State().drawEachFrame) return;
    PlayerLoop::SetHook(PlayerLoop::Phase::Render, kRenderHook,
                        [] { RenderPipeline::RenderFrame(); });
}

void Collect(int width, int height) {
    PipelineState& state = State();
    state.list.Collect(width, height);
    if (state.overlay) state.overlay(state.list.overlay);
}

bool DrawOffscreen(int width, int height, std::vector<Color32>& pixels, int samples,
                   bool filtered) {
    PipelineState& state = State();
    if (state.backend != RenderPipeline::Backend::OpenGL) {
        Debug::LogError("RenderPipeline: offscreen rendering needs the OpenGL backend");
        return false;
    }
    if (!state.offscreen) state.offscreen = std::make_unique<GLFramebuffer>();
    GLFramebuffer& target = *state.offscreen;
    if (!target.Ensure(width, height, samples, filtered)) return false;
    const int savedWidth = Screen::width(), savedHeight = Screen::height();
    Screen::SetSize(target.width(), target.height());
    Collect(target.width(), target.height());
    glBindFramebuffer(GL_FRAMEBUFFER, target.sceneTarget());
    if (target.sceneTexture() != 0) {
        const GLRenderer::EdgeFilterPass filter{target.sceneTarget(), target.sceneTexture(),
                                                target.outputTarget()};
        state.stats = state.gl->Draw(state.list, &filter);
    } else {
        state.stats = state.gl->Draw(state.list);
    }
    state.stats.offscreenTargetsMade = target.remade() ? 1 : 0;
    target.ReadPixels(pixels);
    Screen::SetSize(savedWidth, savedHeight);
    return true;
}

// Installing a backend over another keeps the choice of drawing each frame.
void RemoveBackend() {
    PlayerLoop::RemoveHook(PlayerLoop::Phase::Render, kRenderHook);
    PipelineState& state = State();
    state.offscreen.reset();
    state.gl.reset();
    state.backend = RenderPipeline::Backend::None;
    state.stats = RenderStats{};
}

}  // namespace

void RenderPipeline::InstallNull() {
    RemoveBackend();
    State().backend = Backend::Null;
    InstallHook();
}

bool RenderPipeline::InstallOpenGL() {
    RemoveBackend();
    auto renderer = std::make_unique<GLRenderer>();
    if (!renderer->Initialize()) {
        Debug::LogError(
            "RenderPipeline: OpenGL backend unavailable; drawing nothing (null backend)");
        InstallNull();
        return false;
    }
    State().gl = std::move(renderer);
    State().backend = Backend::OpenGL;
    InstallHook();
    return true;
}

void RenderPipeline::Uninstall() {
    RemoveBackend();
    State().drawEachFrame = true;
}

RenderPipeline::Backend RenderPipeline::backend() { return State().backend; }

void RenderPipeline::SetDrawEachFrame(bool on) {
    State().drawEachFrame = on;
    if (!on) {
        PlayerLoop::RemoveHook(PlayerLoop::Phase::Render, kRenderHook);
    } else if (State().backend != Backend::None) {
        InstallHook();
    }
}

bool RenderPipeline::drawsEachFrame() { return State().drawEachFrame; }

void RenderPipeline::SetOverlayProvider(std::function<void(UIDrawList&)> provider) {
    State().overlay = std::move(provider);
}

void RenderPipeline::RenderFrame() {
    PipelineState& state = State();
    if (state.backend == Backend::None) return;
    Collect(Screen::width(), Screen::height());
    if (state.backend == Backend::OpenGL) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        state.stats = state.gl->Draw(state.list);
    } else {
        state.stats = state.list.Count();
    }
}

const RenderStats& RenderPipeline::lastFrameStats() { return State().stats; }

bool RenderPipeline::RenderOffscreen(int width, int height, std::vector<Color32>& pixels,
                                     int samples) {
    return DrawOffscreen(width, height, pixels, samples, false);
}

bool RenderPipeline::RenderOffscreen(int width, int height, std::vector<Color32>& pixels,
                                     Antialiasing antialiasing) {
    switch (antialiasing) {
        case Antialiasing::EdgeFilter:
            return DrawOffscreen(width, height, pixels, 1, true);
        case Antialiasing::Multisample2x:
            return DrawOffscreen(width, height, pixels, 2, false);
        case Antialiasing::Multisample4x:
            return DrawOffscreen(width, height, pixels, 4, false);
        case Antialiasing::None:
            break;
    }
    return DrawOffscreen(width, height, pixels, 1, false);
}

void RenderPipeline::ReleaseOffscreen() { State().offscreen.reset(); }

void RenderPipeline::Finish() {
    if (State().backend == Backend::OpenGL) glFinish();
}

bool RenderPipeline::SaveScreenshot(const std::string& path) {
    std::vector<Color32> pixels;
    if (!RenderOffscreen(Screen::width(), Screen::height(), pixels, RenderSettings::antialiasing)) {
        return false;
    }
    // Blending leaves partial alpha behind; a screenshot is opaque.
    for (Color32& pixel : pixels) pixel.a = 255;
    return PngWriter::Write(path, Screen::width(), Screen::height(), pixels);
}

bool RenderPipeline::QueueScreenshot(const std::string& path, PictureWriter::Written onWritten) {
    std::vector<Color32> pixels;
    if (!RenderOffscreen(Screen::width(), Screen::height(), pixels, RenderSettings::antialiasing)) {
        return false;
    }
    PictureWriter::Write(path, Screen::width(), Screen::height(), std::move(pixels), onWritten);
    return true;
}

}  // namespace engine
