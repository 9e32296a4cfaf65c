#include "content/demo/demo_runner.h"

#include <memory>

#include "content/demo/demo_scene.h"
#include "engine/app/application.h"
#include "engine/app/frame_pacer.h"
#include "engine/core/debug.h"
#include "engine/core/player_loop.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_manager.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/input/sdl_input_translator.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/window.h"
#include "engine/ui/canvas.h"

namespace {

void ForwardToInput(const WindowEvent& event) {
    using Type = WindowEvent::Type;
    using Finger = SdlInputTranslator::FingerAction;
    const Vector2 at(event.x, event.y);
    switch (event.type) {
        case Type::MouseMove:
            SdlInputTranslator::MouseMove(at, event.fromTouch);
            break;
        case Type::MouseDown:
        case Type::MouseUp:
            SdlInputTranslator::MouseButton(event.button, event.type == Type::MouseDown, at,
                                            event.fromTouch);
            break;
        case Type::FingerDown:
            SdlInputTranslator::Finger(event.finger, Finger::Down, at);
            break;
        case Type::FingerMove:
            SdlInputTranslator::Finger(event.finger, Finger::Move, at);
            break;
        case Type::FingerUp:
            SdlInputTranslator::Finger(event.finger, Finger::Up, at);
            break;
        case Type::KeyDown:
        case Type::KeyUp:
            if (event.type == Type::KeyDown &&
                SdlInputTranslator::KeyFromSdl(event.key) == KeyCode::Escape) {
                Application::Quit();
            }
            SdlInputTranslator::Key(event.key, event.type == Type::KeyDown, event.repeat);
            break;
        case Type::FocusLost:
            SdlInputTranslator::FocusLost();
            break;
        default:
            break;
    }
}

std::unique_ptr<Window> OpenWindow(const DemoOptions& options, bool offscreen) {
    if (offscreen) return Window::OpenOffscreen(options.width, options.height);
    WindowOptions window;
    window.title = "Marblecast demo";
    window.width = options.width;
    window.height = options.height;
    return Window::Open(window);
}

bool WriteScreenshot(const DemoOptions& options) {
    Time::SetDeterministic(true);
    Screen::SetSize(options.width, options.height);
    PlayerLoop::RunFrames(options.warmupFrames > 0 ? options.warmupFrames : 1);
    if (!RenderPipeline::SaveScreenshot(options.screenshotPath)) return false;
    Debug::Log("Demo: wrote " + options.screenshotPath);
    return true;
}

void RunWindow(Window& window, const DemoOptions& options) {
    Time::SetDeterministic(false);
    window.SetEventHandler(ForwardToInput);
    FramePacer pacer;
    for (int frame = 0; options.frames <= 0 || frame < options.frames; ++frame) {
        if (!window.PollEvents() || Application::quitRequested()) break;
        PlayerLoop::RunFrame();
        window.SwapBuffers();
        pacer.WaitForNextFrame();
    }
}

}  // namespace

int RunDemo(const DemoOptions& options) {
    const bool screenshot = !options.screenshotPath.empty();
    std::unique_ptr<Window> window = OpenWindow(options, screenshot);
    if (!window) {
        Debug::LogError("Demo: no OpenGL 3.3 context could be opened (no display? try xvfb-run)");
        return 1;
    }
    if (!RenderPipeline::InstallOpenGL()) return 1;
    RenderPipeline::SetOverlayProvider([](UIDrawList& list) { Canvas::BuildDrawList(list); });
    Input::Install();
    DemoScene::Register();
    SceneManager::LoadScene(DemoScene::kName);

    bool ok = true;
    if (screenshot) {
        ok = WriteScreenshot(options);
    } else {
        RunWindow(*window, options);
    }
    RenderPipeline::SetOverlayProvider(nullptr);
    RenderPipeline::Uninstall();
    // Objects go while the registry they live in still exists; left to
    // static destruction at exit, they would outlive it.
    Runtime::Reset();
    return ok ? 0 : 1;
}
