// Building the level templates from their files: reading and checking
// every built-in level file, then its regions, capacities, triggers and
// meshes. Goal: all levels under 100 ms in total (the game builds them all
// when the game scene loads).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "content/levels/level_builder.h"
#include "content/levels/level_folder.h"
#include "content/levels/level_template_builder.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"

using namespace engine;

namespace {

const std::filesystem::path kFolder =
    std::filesystem::path(MARBLECAST_SOURCE_DIR) / "assets/levels";

// Reading, checking and building, as the game scene does on load.
void BM_ReadAndBuildAllLevels(benchmark::State& state) {
    int triangles = 0;
    std::size_t levels = 0;
    for (auto _ : state) {
        const LevelFolder::Result catalogue = LevelFolder::Load(kFolder);
        triangles = 0;
        for (const LevelData& level : catalogue.levels) {
            const LevelBlueprint blueprint = LevelBuilder::Build(level);
            triangles += blueprint.carvedPiece->triangleCount();
            benchmark::DoNotOptimize(blueprint.areas.data());
        }
        levels = catalogue.levels.size();
    }
    state.counters["levels"] = static_cast<double>(levels);
    state.counters["carved_triangles"] = triangles;
}
BENCHMARK(BM_ReadAndBuildAllLevels)->Unit(benchmark::kMillisecond);

// The two halves apart: the files alone, then the building alone.
void BM_ReadAllLevelFiles(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(LevelFolder::Load(kFolder).levels.size());
}
BENCHMARK(BM_ReadAllLevelFiles)->Unit(benchmark::kMillisecond);

void BM_BuildAllLevels(benchmark::State& state) {
    const std::vector<LevelData> levels = LevelFolder::Load(kFolder).levels;
    for (auto _ : state) {
        for (const LevelData& level : levels) {
            benchmark::DoNotOptimize(LevelBuilder::Build(level).areas.data());
        }
    }
}
BENCHMARK(BM_BuildAllLevels)->Unit(benchmark::kMillisecond);

// The largest level alone, to see what one more big level costs.
void BM_BuildLargestLevel(benchmark::State& state) {
    const std::vector<LevelData> levels = LevelFolder::Load(kFolder).levels;
    const LevelData& largest = levels.back();
    int triangles = 0;
    for (auto _ : state) {
        const LevelBlueprint blueprint = LevelBuilder::Build(largest);
        triangles = blueprint.carvedPiece->triangleCount();
        benchmark::DoNotOptimize(blueprint.areas.data());
    }
    state.SetLabel(largest.name);
    state.counters["carved_triangles"] = triangles;
}
BENCHMARK(BM_BuildLargestLevel)->Unit(benchmark::kMillisecond);

// The whole way the game scene goes: files, blueprints, then the level
// templates as objects (pieces, areas with their triggers, product, coins)
// and the gallery's pieces.
void BM_ReadAndBuildAllLevelTemplates(benchmark::State& state) {
    Runtime::Reset();
    int objects = 0;
    for (auto _ : state) {
        GameObject* catalogue = GameObject::Create("LevelManager");
        GameObject* gallery = GameObject::Create("ArtWorkSection");
        for (const LevelData& level : LevelFolder::Load(kFolder).levels) {
            const LevelBlueprint blueprint = LevelBuilder::Build(level);
            LevelTemplateBuilder::Build(blueprint, catalogue->transform());
            LevelTemplateBuilder::BuildGalleryPiece(blueprint, gallery->transform(), 2.4f);
        }
        objects = static_cast<int>(catalogue->GetComponentsInChildren<Transform>(true).size());
        state.PauseTiming();
        Object::DestroyImmediate(catalogue);
        Object::DestroyImmediate(gallery);
        state.ResumeTiming();
    }
    state.counters["catalogue_objects"] = objects;
    Runtime::Reset();
}
BENCHMARK(BM_ReadAndBuildAllLevelTemplates)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
