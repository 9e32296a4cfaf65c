// Frame time of the demo scene drawn offscreen (on these machines: Mesa's
// llvmpipe), and what each frame sends to the GPU. Goals: the 2,000 balls
// under 6 ms a frame at 1280x720, the whole demo frame under 10 ms at
// 540x960. And the largest level's fullest frame drawn offscreen and read
// back as a screenshot is, the way screenshots were drawn before (4x
// multisampling into a target made for each call) and with each way of
// smoothing edges: the default under 10 ms at 540x960 and under 30 ms at
// 1080x1920, a phone's own size.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/autoplay/autoplay_run.h"
#include "bench/balls_on_piece.h"
#include "content/demo/demo_scene.h"
#include "engine/app/application.h"
#include "engine/app/window_runner.h"
#include "engine/core/game_object.h"
#include "engine/core/player_loop.h"
#include "engine/core/runtime.h"
#include "engine/core/screen.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/png_writer.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/render_settings.h"
#include "engine/render/window.h"
#include "engine/ui/canvas.h"
#include "game/balls/ball_helper.h"
#include "game/level_flow/game_manager.h"
#include "tests/support/headless_game.h"

using namespace engine;
using namespace game;

namespace {

// One context, large enough for every size measured here.
Window* Context() {
    static std::unique_ptr<Window> window = Window::OpenOffscreen(1280, 960);
    return window.get();
}

bool Prepare(benchmark::State& state, int width, int height) {
    if (!Context()) {
        state.SkipWithError("no OpenGL 3.3 context (no offscreen driver and no display)");
        return false;
    }
    Runtime::Reset();
    if (!RenderPipeline::InstallOpenGL()) {
        state.SkipWithError("the OpenGL backend did not start");
        return false;
    }
    Screen::SetSize(width, height);
    return true;
}

void Report(benchmark::State& state) {
    const RenderStats& stats = RenderPipeline::lastFrameStats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["triangles"] = stats.triangles;
    state.counters["impostors"] = stats.impostors;
    state.counters["hidden_impostors"] = stats.hiddenImpostors;
    state.counters["particles"] = stats.particles;
    state.counters["ui_batches"] = stats.uiBatches;
}

void Finish() {
    RenderSettings::Reset();
    RenderPipeline::SetOverlayProvider(nullptr);
    RenderPipeline::Uninstall();
    Runtime::Reset();
}

// Draws only: the scene stands still, so this is the GPU's share.
void RenderFrames(benchmark::State& state) {
    RenderPipeline::RenderFrame();
    RenderPipeline::Finish();
    for (auto _ : state) {
        RenderPipeline::RenderFrame();
        RenderPipeline::Finish();
    }
    Report(state);
}

// Argument 1 leaves out the buried balls (as the game does); 0 draws them all.
void BM_Balls_1280x720(benchmark::State& state) {
    if (!Prepare(state, 1280, 720)) return;
    RenderSettings::skipBuriedBalls = state.range(0) != 0;
    DemoScene::BuildBallsOnly();
    RenderFrames(state);
    Finish();
}
BENCHMARK(BM_Balls_1280x720)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// For comparison: the same balls as lit meshes of the given longitude and
// latitude segments (6 x 4 is 36 triangles, 12 x 8 is 168).
void BM_BallsAsMeshes_1280x720(benchmark::State& state) {
    if (!Prepare(state, 1280, 720)) return;
    DemoScene::BuildBallsOnly();
    const auto mesh = Mesh::Sphere(DemoScene::kBallRadius, static_cast<int>(state.range(0)),
                                   static_cast<int>(state.range(1)));
    for (MeshRenderer* renderer : MeshRenderer::all()) {
        auto lit = std::make_shared<Material>(*renderer->sharedMaterial());
        lit->shader = ShaderKind::Lit;
        renderer->SetSharedMaterial(lit);
        renderer->GetComponent<MeshFilter>()->mesh = mesh;
    }
    RenderFrames(state);
    Finish();
}
BENCHMARK(BM_BallsAsMeshes_1280x720)
    ->Args({6, 4})
    ->Args({12, 8})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The whole frame: game loop, particles, animation, interface and drawing.
void BM_DemoFrame_540x960(benchmark::State& state) {
    if (!Prepare(state, 540, 960)) return;
    RenderPipeline::SetOverlayProvider([](UIDrawList& list) { Canvas::BuildDrawList(list); });
    DemoScene::Build();
    PlayerLoop::RunFrames(30);
    RenderPipeline::Finish();
    for (auto _ : state) {
        PlayerLoop::RunFrame();
        RenderPipeline::Finish();
    }
    Report(state);
    Finish();
}
BENCHMARK(BM_DemoFrame_540x960)->Unit(benchmark::kMillisecond)->UseRealTime();

// The CPU's share alone: collecting, batching and sorting the scene with
// the null backend; argument 1 also finds the buried balls (0 sends them all).
void BM_CollectDemoScene(benchmark::State& state) {
    Runtime::Reset();
    RenderPipeline::InstallNull();
    RenderSettings::skipBuriedBalls = state.range(0) != 0;
    Screen::SetSize(540, 960);
    RenderPipeline::SetOverlayProvider([](UIDrawList& list) { Canvas::BuildDrawList(list); });
    DemoScene::Build();
    PlayerLoop::RunFrames(30);
    for (auto _ : state) RenderPipeline::RenderFrame();
    Report(state);
    Finish();
}
BENCHMARK(BM_CollectDemoScene)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

constexpr int kLargestLevel = 20;

// The scripted player on the largest level, in a folder of its own.
class LargestLevelGame {
public:
    LargestLevelGame() : game_(Folder()) {
        AutoplayRun::Options options;
        options.startLevel = kLargestLevel;
        options.print = false;
        run_ = Ref<AutoplayRun>(AutoplayRun::Begin(options));
    }
    ~LargestLevelGame() {
        game_.Stop();
        std::filesystem::remove_all(Folder());
    }
    LargestLevelGame(const LargestLevelGame&) = delete;
    LargestLevelGame& operator=(const LargestLevelGame&) = delete;

    // Plays on to the end; the frame (counted from the start) with the most
    // balls on the piece.
    static int FindFullestFrame() {
        const LargestLevelGame level;
        int frame = 0, fullestFrame = 0, fullest = 0;
        while (!Application::quitRequested()) {
            PlayerLoop::RunFrame();
            ++frame;
            const int balls = BallsOnThePiece();
            if (balls > fullest) {
                fullest = balls;
                fullestFrame = frame;
            }
        }
        return fullestFrame;
    }

private:
    static std::filesystem::path Folder() {
        return std::filesystem::temp_directory_path() / "marblecast-bench-render-largest-level";
    }

    HeadlessGame game_;
    Ref<AutoplayRun> run_;
};

// The same play (same seed, deterministic time) replayed with a GL window
// up to the fullest frame, which then stands still for every draw below.
// Made once and kept to the end of the program: closing it would take the
// game and the GL context with it while the benchmarks still run.
struct FullestFrame {
    FullestFrame() {
        const int frames = LargestLevelGame::FindFullestFrame();
        std::filesystem::remove_all(std::filesystem::temp_directory_path() /
                                    "marblecast-bench-render-largest-level");
        game = std::make_unique<LargestLevelGame>();
        window = WindowRunner::OpenOffscreen(540, 960);
        if (!window || frames == 0) return;
        for (int frame = 0; frame < frames && !Application::quitRequested(); ++frame) {
            PlayerLoop::RunFrame();
        }
        ready = true;
    }

    std::unique_ptr<LargestLevelGame> game;
    std::unique_ptr<Window> window;
    bool ready = false;
};

// How each frame is drawn: as screenshots were drawn before (4x, a target
// made for every call), then each way of smoothing edges into a kept target.
enum class FrameWay { Before, None, EdgeFilter, Multisample2x, Multisample4x };

const char* NameOf(FrameWay way) {
    switch (way) {
        case FrameWay::Before:
            return "before: 4x, new target each call";
        case FrameWay::None:
            return "no smoothing";
        case FrameWay::EdgeFilter:
            return "edge filter";
        case FrameWay::Multisample2x:
            return "2x multisampling";
        case FrameWay::Multisample4x:
            return "4x multisampling";
    }
    return "";
}

Antialiasing SmoothingOf(FrameWay way) {
    switch (way) {
        case FrameWay::None:
            return Antialiasing::None;
        case FrameWay::EdgeFilter:
            return Antialiasing::EdgeFilter;
        case FrameWay::Multisample2x:
            return Antialiasing::Multisample2x;
        case FrameWay::Before:
        case FrameWay::Multisample4x:
            return Antialiasing::Multisample4x;
    }
    return Antialiasing::None;
}

void DrawFullestFrame(int width, int height, FrameWay way, std::vector<Color32>& pixels) {
    RenderPipeline::RenderOffscreen(width, height, pixels, SmoothingOf(way));
    if (way == FrameWay::Before) RenderPipeline::ReleaseOffscreen();
}

// With MARBLECAST_BENCH_PICTURES naming a folder, each way's picture is
// written there to be looked at side by side.
void WritePicture(int width, int height, FrameWay way, std::vector<Color32> pixels) {
    const char* folder = std::getenv("MARBLECAST_BENCH_PICTURES");
    if (folder == nullptr || pixels.empty()) return;
    for (Color32& pixel : pixels) pixel.a = 255;
    const std::string name = std::to_string(width) + "x" + std::to_string(height) + "-" +
                             std::to_string(static_cast<int>(way)) + ".png";
    PngWriter::Write((std::filesystem::path(folder) / name).string(), width, height, pixels);
}

// Arguments: width, height and the way (FrameWay); the default way is
// marked in the label.
void BM_LargestLevelFullestFrame(benchmark::State& state) {
    static FullestFrame* fullest = new FullestFrame();
    if (!fullest->ready) {
        state.SkipWithError("no GL context, or the largest level found no fullest frame");
        return;
    }
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    const auto way = static_cast<FrameWay>(state.range(2));
    std::vector<Color32> pixels;
    RenderPipeline::ReleaseOffscreen();
    DrawFullestFrame(width, height, way, pixels);
    for (auto _ : state) DrawFullestFrame(width, height, way, pixels);
    WritePicture(width, height, way, pixels);
    const bool isDefault =
        way != FrameWay::Before && SmoothingOf(way) == RenderSettings::kDefaultAntialiasing;
    state.SetLabel(std::string(NameOf(way)) + (isDefault ? " (default)" : ""));
    state.counters["balls_on_piece"] = BallsOnThePiece();
    Report(state);
}

// Before and the default first at each size, side by side in the same
// minutes, then the other ways.
void FullestFrameArguments(benchmark::internal::Benchmark* benchmark) {
    const int sizes[][2] = {{540, 960}, {1080, 1920}};
    const auto defaultWay =
        RenderSettings::kDefaultAntialiasing == Antialiasing::EdgeFilter ? FrameWay::EdgeFilter
        : RenderSettings::kDefaultAntialiasing == Antialiasing::Multisample2x
            ? FrameWay::Multisample2x
        : RenderSettings::kDefaultAntialiasing == Antialiasing::None ? FrameWay::None
                                                                     : FrameWay::Multisample4x;
    for (const auto& size : sizes) {
        for (const FrameWay way : {FrameWay::Before, defaultWay, FrameWay::Before, defaultWay}) {
            benchmark->Args({size[0], size[1], static_cast<int>(way)});
        }
    }
    for (const auto& size : sizes) {
        for (const FrameWay way : {FrameWay::None, FrameWay::EdgeFilter, FrameWay::Multisample2x,
                                   FrameWay::Multisample4x}) {
            benchmark->Args({size[0], size[1], static_cast<int>(way)});
        }
    }
}
// Last: the level's game stays up to the end of the program.
BENCHMARK(BM_LargestLevelFullestFrame)
    ->Apply(FullestFrameArguments)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
