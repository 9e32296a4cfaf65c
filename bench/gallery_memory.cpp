// The gallery wall full, level after level: the game scene built anew as
// each level starts, headless, with every finished piece's paint saved.
// Measured: the time to build the scene and wake its wall, and as counters
// the bytes the wall's pictures hold against the full paint they stand for,
// the heap in use once the wall is whole, and what the heap grows from one
// load to the next after the fifth (the goal: nothing).
#include <malloc.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <vector>

#include "content/scenes/register_scenes.h"
#include "content/scenes/scene_names.h"
#include "engine/core/game_object.h"
#include "engine/core/player_loop.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture2d.h"
#include "game/level_flow/game_manager.h"
#include "game/level_flow/level_manager.h"
#include "game/persistence/game_save_helper.h"
#include "game/tools/paint_save_helper.h"
#include "services/paint/paint_file.h"
#include "services/paint/paintable_texture.h"
#include "tests/support/headless_game.h"

using namespace engine;
using namespace game;

namespace {

constexpr int kLoads = 10;
constexpr int kSteadyFrom = 5;

std::vector<PaintSaveHelper*> WallAreas() {
    return GameManager::Instance->_ArtWorkSectionParent->GetComponentsInChildren<PaintSaveHelper>(
        true);
}

// Every area of every piece on the wall painted and saved; the bytes of
// full paint that stands for.
std::size_t SaveAllPaint() {
    std::size_t bytes = 0;
    for (const PaintSaveHelper* area : WallAreas()) {
        const auto* paint = area->GetComponent<PaintableTexture>();
        const std::size_t texels = static_cast<std::size_t>(paint->width) * paint->height;
        PaintFile::Write(PaintFile::PathFor(area->PaintName()), paint->width, paint->height,
                         std::vector<Color32>(texels, Color32(40, 120, 200, 255)));
        bytes += texels * sizeof(Color32);
    }
    return bytes;
}

std::size_t WallPictureBytes() {
    std::size_t bytes = 0;
    for (PaintSaveHelper* area : WallAreas()) {
        auto* renderer = area->GetComponent<MeshRenderer>();
        if (renderer == nullptr || !renderer->gameObject()->activeInHierarchy()) continue;
        const Texture2D* shown = renderer->material()->mainTexture.get();
        if (shown != nullptr) bytes += shown->pixels().size() * sizeof(Color32);
    }
    return bytes;
}

double HeapInUse() { return static_cast<double>(mallinfo2().uordblks); }

void BM_GalleryWallLevelAfterLevel(benchmark::State& state) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "marblecast-bench-gallery-memory";
    double fullPaint = 0.0, wall = 0.0, heap = 0.0, growth = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(folder);
        HeadlessGame game(folder);
        RegisterScenes();
        SceneManager::LoadScene(kGameSceneName);
        PlayerLoop::RunFrames(2);
        fullPaint = static_cast<double>(SaveAllPaint());
        const int pieces = LevelManager::Instance->_MaxLevel;
        GameSaveHelper::Instance->_SavedData._LevelsCompleted = pieces + 1;
        state.ResumeTiming();
        double steadyHeap = 0.0;
        for (int load = 1; load <= kLoads; ++load) {
            SceneManager::LoadScene(kGameSceneName);
            PlayerLoop::RunFrames(pieces + 4);
            if (load == kSteadyFrom) steadyHeap = HeapInUse();
        }
        state.PauseTiming();
        heap = HeapInUse();
        growth = (heap - steadyHeap) / (kLoads - kSteadyFrom);
        wall = static_cast<double>(WallPictureBytes());
        game.Stop();
        std::filesystem::remove_all(folder);
        state.ResumeTiming();
    }
    state.counters["loads"] = kLoads;
    state.counters["full_paint_KB"] = fullPaint / 1024.0;
    state.counters["wall_KB"] = wall / 1024.0;
    state.counters["heap_MB"] = heap / (1024.0 * 1024.0);
    state.counters["growth_KB_per_load"] = growth / 1024.0;
}

}  // namespace

BENCHMARK(BM_GalleryWallLevelAfterLevel)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
