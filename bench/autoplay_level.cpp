// The scripted player plays the largest level (the lighthouse, 23 areas)
// whole, headless, through the real game scene: fill, melt, clean, finish,
// the result card and the flight to the next level's start. Measured: the
// simulation speed over the whole level, and a whole frame of it at its
// fullest moment (the most balls on the piece) drawn offscreen at 540x960
// with the GL renderer, read back as a screenshot is.
// Goals: at least 20 times real time; under 10 ms a frame on llvmpipe.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/autoplay/autoplay_run.h"
#include "bench/balls_on_piece.h"
#include "engine/app/application.h"
#include "engine/app/window_runner.h"
#include "engine/core/game_object.h"
#include "engine/core/player_loop.h"
#include "engine/core/time.h"
#include "engine/math/color32.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/window.h"
#include "game/balls/ball_helper.h"
#include "game/level_flow/game_manager.h"
#include "tests/support/headless_game.h"

using namespace engine;
using namespace game;

namespace {

constexpr int kLargestLevel = 20;
constexpr int kWidth = 540;
constexpr int kHeight = 960;
// The screenshots' own multisampling.
constexpr int kSamples = 4;
const std::filesystem::path kFolder =
    std::filesystem::temp_directory_path() / "marblecast-bench-autoplay-level";

const std::filesystem::path& EmptiedFolder() {
    std::filesystem::remove_all(kFolder);
    return kFolder;
}

// A fresh game on the largest level with the player at the controls; the
// game ends, and its folder goes, with it.
struct LargestLevelGame {
    LargestLevelGame() : game(EmptiedFolder()) {
        AutoplayRun::Options options;
        options.startLevel = kLargestLevel;
        options.print = false;
        run = Ref<AutoplayRun>(AutoplayRun::Begin(options));
    }
    ~LargestLevelGame() {
        game.Stop();
        std::filesystem::remove_all(kFolder);
    }

    HeadlessGame game;
    Ref<AutoplayRun> run;
};

// The frame with the most balls on the piece, found by the headless run.
int fullestFrame = 0;

void BM_AutoplayWholeLargestLevel(benchmark::State& state) {
    for (auto _ : state) {
        const LargestLevelGame level;
        const Ref<AutoplayRun>& run = level.run;
        double wall = 0.0, simulated = 0.0;
        int frames = 0, fullest = 0;
        while (!Application::quitRequested()) {
            const auto start = std::chrono::steady_clock::now();
            PlayerLoop::RunFrame();
            wall +=
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count();
            simulated += Time::unscaledDeltaTime();
            ++frames;
            const int balls = BallsOnThePiece();
            if (balls > fullest) {
                fullest = balls;
                fullestFrame = frames;
            }
        }
        const bool played = run && run->finished() && run->levels.front().resultRead;
        const int stars = played ? run->levels.front().stars : 0;
        if (!played) state.SkipWithError("the player did not finish the level");
        state.counters["frames"] = frames;
        state.counters["simulated_s"] = simulated;
        state.counters["wall_ms"] = wall;
        state.counters["times_real_time"] = wall > 0.0 ? simulated * 1000.0 / wall : 0.0;
        state.counters["balls_at_fullest"] = fullest;
        state.counters["stars"] = stars;
    }
}
BENCHMARK(BM_AutoplayWholeLargestLevel)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same play (same seed, deterministic time) up to its fullest frame,
// then that frame drawn again and again.
void BM_DrawFullestFrameOfTheLargestLevel(benchmark::State& state) {
    if (fullestFrame == 0) {
        state.SkipWithError("the whole-level run found no fullest frame");
        return;
    }
    const LargestLevelGame level;
    std::unique_ptr<Window> offscreen = WindowRunner::OpenOffscreen(kWidth, kHeight);
    if (!offscreen) {
        state.SkipWithError("no OpenGL 3.3 context (no offscreen driver and no display)");
        return;
    }
    for (int frame = 0; frame < fullestFrame && !Application::quitRequested(); ++frame) {
        PlayerLoop::RunFrame();
    }
    std::vector<Color32> pixels;
    RenderPipeline::RenderOffscreen(kWidth, kHeight, pixels, kSamples);
    for (auto _ : state) {
        RenderPipeline::RenderOffscreen(kWidth, kHeight, pixels, kSamples);
    }
    const RenderStats& stats = RenderPipeline::lastFrameStats();
    state.counters["balls_on_piece"] = BallsOnThePiece();
    state.counters["draw_calls"] = stats.drawCalls;
    WindowRunner::Close();
    offscreen.reset();
}
BENCHMARK(BM_DrawFullestFrameOfTheLargestLevel)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
