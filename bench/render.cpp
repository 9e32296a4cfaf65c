// Frame time of the demo scene drawn offscreen (on these machines: Mesa's
// llvmpipe), and what each frame sends to the GPU. Goals: the 2,000 balls
// under 6 ms a frame at 1280x720, the whole demo frame under 10 ms at
// 540x960.
#include <benchmark/benchmark.h>

#include <memory>

#include "content/demo/demo_scene.h"
#include "engine/core/player_loop.h"
#include "engine/core/runtime.h"
#include "engine/core/screen.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/render_settings.h"
#include "engine/render/window.h"
#include "engine/ui/canvas.h"

using namespace engine;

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

}  // namespace

BENCHMARK_MAIN();
