// The scripted player fills the largest level (the lighthouse, 23 areas)
// headless, through the real game scene, up to its deform button. Measured:
// the cost of a whole frame (physics, game logic, the player and the render
// list, which headless is built but not drawn) over the second with the most
// balls on the piece, and the simulation speed over the whole fill.
// Goals: under 4 ms a frame at 1,000 balls on one core; at least 20 times
// real time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <filesystem>
#include <numeric>

#include "app/autoplay/autoplay_run.h"
#include "bench/balls_on_piece.h"
#include "engine/app/application.h"
#include "engine/core/game_object.h"
#include "engine/core/player_loop.h"
#include "engine/core/time.h"
#include "game/balls/ball_helper.h"
#include "game/level_flow/game_manager.h"
#include "tests/support/headless_game.h"

using namespace engine;
using namespace game;

namespace {

constexpr int kLargestLevel = 20;
// The window the fullest moment is averaged over: a second of frames.
constexpr std::size_t kWindow = 60;

void BM_AutoplayFillOfTheLargestLevel(benchmark::State& state) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "marblecast-bench-autoplay";
    for (auto _ : state) {
        std::filesystem::remove_all(folder);
        HeadlessGame game(folder);
        AutoplayRun::Options options;
        options.startLevel = kLargestLevel;
        options.print = false;
        options.meltAndClean = false;
        const Ref<AutoplayRun> run(AutoplayRun::Begin(options));

        std::deque<double> window;
        double fullestCost = 0.0, worst = 0.0, wall = 0.0, simulated = 0.0;
        int fullest = 0, frames = 0;
        while (!Application::quitRequested()) {
            const auto start = std::chrono::steady_clock::now();
            PlayerLoop::RunFrame();
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count();
            wall += ms;
            simulated += Time::unscaledDeltaTime();
            ++frames;
            worst = std::max(worst, ms);
            window.push_back(ms);
            if (window.size() > kWindow) window.pop_front();
            const int balls = BallsOnThePiece();
            if (balls >= fullest && window.size() == kWindow) {
                fullest = balls;
                fullestCost = std::accumulate(window.begin(), window.end(), 0.0) / kWindow;
            }
        }
        const bool reached = run && run->finished();
        game.Stop();
        if (!reached) state.SkipWithError("the player did not reach the deform button");
        state.counters["balls_at_fullest"] = fullest;
        state.counters["frame_ms_at_fullest"] = fullestCost;
        state.counters["worst_frame_ms"] = worst;
        state.counters["frames"] = frames;
        state.counters["simulated_s"] = simulated;
        state.counters["times_real_time"] = wall > 0.0 ? simulated * 1000.0 / wall : 0.0;
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_AutoplayFillOfTheLargestLevel)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
