#include "engine/app/headless_runner.h"

#include <chrono>

#include "engine/app/application.h"
#include "engine/app/pointer_input.h"
#include "engine/core/player_loop.h"
#include "engine/core/time.h"

namespace engine {

HeadlessRunSummary HeadlessRunner::Run(int frames) {
    Time::SetDeterministic(true, Time::deterministicStep());
    // Injected input (tests, the autoplay player) reaches the game through
    // the same sampling step as a real mouse.
    PointerInput::Install();
    HeadlessRunSummary summary;
    const auto start = std::chrono::steady_clock::now();
    while (summary.frames < frames && !Application::quitRequested()) {
        PlayerLoop::RunFrame();
        ++summary.frames;
        summary.simulatedSeconds += Time::unscaledDeltaTime();
    }
    summary.quitRequested = Application::quitRequested();
    Application::FinishPlaying();
    summary.wallMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return summary;
}

}  // namespace engine
