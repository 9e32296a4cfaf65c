#include "engine/app/window_runner.h"

#include "engine/app/application.h"
#include "engine/app/frame_pacer.h"
#include "engine/app/pointer_input.h"
#include "engine/audio/audio_system.h"
#include "engine/core/debug.h"
#include "engine/core/player_loop.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/input/sdl_input_translator.h"
#include "engine/render/render_pipeline.h"
#include "engine/ui/canvas.h"

namespace engine {

namespace {

// Offscreen frames the driver may queue before the runner waits for them.
constexpr int kFramesBetweenWaits = 8;

std::unique_ptr<Window> Prepare(std::unique_ptr<Window> window) {
    if (!window) return nullptr;
    if (!RenderPipeline::InstallOpenGL()) return nullptr;
    RenderPipeline::SetOverlayProvider([](UIDrawList& list) { Canvas::BuildDrawList(list); });
    window->SetEventHandler(&WindowRunner::ForwardToInput);
    PointerInput::Install();
    return window;
}

}  // namespace

std::unique_ptr<Window> WindowRunner::Open(const WindowOptions& options, std::string* whyNot) {
    std::unique_ptr<Window> window = Window::Open(options, whyNot);
    if (window) {
        window = Prepare(std::move(window));
        if (!window && whyNot != nullptr) *whyNot = "the renderer could not be set up";
    }
    if (window) AudioSystem::Initialize(AudioBackendKind::Device);
    return window;
}

std::unique_ptr<Window> WindowRunner::OpenOffscreen(int width, int height) {
    return Prepare(Window::OpenOffscreen(width, height));
}

int WindowRunner::Run(Window& window, int frames) {
    Time::SetDeterministic(false);
    FramePacer pacer;
    int ran = 0;
    for (; frames <= 0 || ran < frames; ++ran) {
        if (!window.PollEvents() || Application::quitRequested()) break;
        PlayerLoop::RunFrame();
        window.SwapBuffers();
        pacer.WaitForNextFrame();
    }
    return ran;
}

void WindowRunner::RunOffscreenFrames(int frames) {
    for (int frame = 0; frame < frames; ++frame) {
        PlayerLoop::RunFrame();
        // Nothing shows these frames, so nothing would make the driver wait
        // for them: unchecked it queues them all (1.0-1.2 GB peak after
        // 4,800 frames on a busy machine, 137 MB after one). Waiting every
        // few frames keeps that queue short (146 MB after 4,800) and costs
        // less than waiting on each one (6.8 s against 3.6 s).
        if (frame % kFramesBetweenWaits == kFramesBetweenWaits - 1) RenderPipeline::Finish();
    }
}

void WindowRunner::Close() {
    RenderPipeline::SetOverlayProvider(nullptr);
    RenderPipeline::Uninstall();
    AudioSystem::Shutdown();
}

void WindowRunner::ForwardToInput(const WindowEvent& event) {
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
        case Type::KeyUp: {
            // Escape is the game's own key (its pause menu): no single key
            // quits.
            const bool down = event.type == Type::KeyDown;
            SdlInputTranslator::Key(event.key, down, event.repeat);
            break;
        }
        case Type::FocusLost:
            SdlInputTranslator::FocusLost();
            PlayerLoop::BroadcastApplicationFocus(false);
            break;
        case Type::FocusGained:
            PlayerLoop::BroadcastApplicationFocus(true);
            break;
        case Type::MouseWheel:
            Input::QueueScroll(Vector2(event.x, event.y));
            break;
        default:
            break;
    }
}

}  // namespace engine
