// The level map, the screen between levels: the whole frame (game logic,
// the row's snapping, the interface and the twenty product models drawn by
// the map's camera) and the drawing alone as a screenshot draws it,
// offscreen at 540x960 on these machines' software renderer. Goal: the map
// frame under 10 ms.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "content/scenes/level_flow_driver.h"
#include "engine/app/application.h"
#include "engine/app/window_runner.h"
#include "engine/core/player_loop.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/render_settings.h"
#include "engine/render/window.h"
#include "game/level_flow/game_manager.h"
#include "game/level_flow/level_detail_script.h"
#include "tests/support/headless_game.h"

using namespace engine;
using namespace game;

namespace {

// Five levels finished, so the map shows the sixth's unlock and then
// stands still; made once and kept to the end of the program.
struct MapShown {
    MapShown() {
        std::filesystem::remove_all(Folder());
        game = std::make_unique<HeadlessGame>(Folder());
        if (!game->started() || !LevelFlowDriver::Run({5, 0, 0}).finished) return;
        game = std::make_unique<HeadlessGame>(Folder());
        window = WindowRunner::OpenOffscreen(540, 960);
        if (!window) return;
        LevelFlowDriver::Begin(0);
        // The loading scene, the game scene and the unlock animation.
        for (int frame = 0; frame < 240; ++frame) PlayerLoop::RunFrame();
        ready = GameManager::Instance && !GameManager::Instance->_CurrentLevelInfo;
    }
    ~MapShown() { std::filesystem::remove_all(Folder()); }

    static std::filesystem::path Folder() {
        return std::filesystem::temp_directory_path() / "marblecast-bench-level-map";
    }

    std::unique_ptr<HeadlessGame> game;
    std::unique_ptr<Window> window;
    bool ready = false;
};

MapShown& Map() {
    static MapShown* shown = new MapShown();
    return *shown;
}

void Report(benchmark::State& state) {
    const RenderStats& stats = RenderPipeline::lastFrameStats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["triangles"] = stats.triangles;
    state.counters["ui_batches"] = stats.uiBatches;
}

// One frame of the game at the map, drawn into the offscreen window.
void BM_MapFrame_540x960(benchmark::State& state) {
    if (!Map().ready) {
        state.SkipWithError("no GL context, or the map did not show");
        return;
    }
    for (auto _ : state) {
        PlayerLoop::RunFrame();
        RenderPipeline::Finish();
    }
    Report(state);
}
BENCHMARK(BM_MapFrame_540x960)->Unit(benchmark::kMillisecond)->UseRealTime();

// The map drawn and read back as a screenshot is, with the default smoothing.
void BM_MapDrawn_540x960(benchmark::State& state) {
    if (!Map().ready) {
        state.SkipWithError("no GL context, or the map did not show");
        return;
    }
    std::vector<Color32> pixels;
    for (auto _ : state) {
        RenderPipeline::RenderOffscreen(540, 960, pixels, RenderSettings::kDefaultAntialiasing);
    }
    Report(state);
}
BENCHMARK(BM_MapDrawn_540x960)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
