// Reading the player's data files as outside input: a JSON object with many
// keys, as a damaged or hostile preference or save file may hold. Reading
// must grow linearly with the key count (it grew with its square, 38 s for
// 100,000 keys in a preference file, before members were appended without a
// search).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/app/json_utility.h"
#include "engine/app/player_prefs.h"

using namespace engine;

namespace {

std::string ObjectWithKeys(int keys) {
    std::string text = "{";
    for (int i = 0; i < keys; ++i) {
        if (i > 0) text += ',';
        text += "\"Key" + std::to_string(i) + "\":" + std::to_string(i);
    }
    return text + "}";
}

void BM_ParseObjectWithManyKeys(benchmark::State& state) {
    const std::string text = ObjectWithKeys(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        JsonReader reader;
        benchmark::DoNotOptimize(reader.Parse(text));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ParseObjectWithManyKeys)->RangeMultiplier(10)->Range(1000, 100000)->Complexity();

void BM_ReadPreferenceFileWithManyKeys(benchmark::State& state) {
    const std::string text = ObjectWithKeys(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(PlayerPrefs::LoadText(text));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadPreferenceFileWithManyKeys)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity();

}  // namespace

BENCHMARK_MAIN();
