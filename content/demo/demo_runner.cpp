#include "content/demo/demo_runner.h"

#include <memory>
#include <string>

#include "content/demo/demo_scene.h"
#include "engine/app/window_runner.h"
#include "engine/core/debug.h"
#include "engine/core/player_loop.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_manager.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/render/render_pipeline.h"

using namespace engine;

namespace {

// The window, or null after one line saying why there is none.
std::unique_ptr<Window> OpenWindow(const DemoOptions& options, bool offscreen) {
    if (offscreen) return WindowRunner::OpenOffscreen(options.width, options.height);
    WindowOptions window;
    window.title = "Marblecast demo";
    window.width = options.width;
    window.height = options.height;
    std::string whyNot;
    std::unique_ptr<Window> opened = WindowRunner::Open(window, &whyNot);
    if (!opened) Debug::LogError("Demo: no window (" + whyNot + "; try --screenshot or xvfb-run)");
    return opened;
}

bool WriteScreenshot(const DemoOptions& options) {
    Time::SetDeterministic(true);
    Screen::SetSize(options.width, options.height);
    PlayerLoop::RunFrames(options.warmupFrames > 0 ? options.warmupFrames : 1);
    if (!RenderPipeline::SaveScreenshot(options.screenshotPath)) return false;
    Debug::Log("Demo: wrote " + options.screenshotPath);
    return true;
}

}  // namespace

int RunDemo(const DemoOptions& options) {
    const bool screenshot = !options.screenshotPath.empty();
    std::unique_ptr<Window> window = OpenWindow(options, screenshot);
    if (!window) return 1;
    DemoScene::Register();
    SceneManager::LoadScene(DemoScene::kName);

    bool ok = true;
    if (screenshot) {
        ok = WriteScreenshot(options);
    } else {
        WindowRunner::Run(*window, options.frames);
    }
    WindowRunner::Close();
    Runtime::Reset();
    return ok ? 0 : 1;
}
