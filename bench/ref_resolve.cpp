// What following a Ref costs: game code dereferences handles everywhere
// (the game manager alone does it a few hundred times), so resolving one
// must be a few loads and a compare, not a call into the registry.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"

using namespace engine;

namespace {

constexpr int kHandles = 10000;

class Counter : public Component {
public:
    int value = 1;
};

// kHandles counters, one per object; every `deadEvery`-th object is
// destroyed so that its handle reads null (0: none).
std::vector<Ref<Counter>> MakeHandles(int deadEvery) {
    Time::SetDeterministic(true);
    Runtime::Reset();
    std::vector<Ref<Counter>> handles;
    handles.reserve(kHandles);
    for (int i = 0; i < kHandles; ++i) {
        GameObject* object = GameObject::Create("counter");
        handles.emplace_back(object->AddComponent<Counter>());
        if (deadEvery > 0 && i % deadEvery == 0) Object::DestroyImmediate(object);
    }
    return handles;
}

// Every handle live: each is dereferenced and its field read.
void BM_DereferenceLive(benchmark::State& state) {
    const std::vector<Ref<Counter>> handles = MakeHandles(0);
    for (auto _ : state) {
        int sum = 0;
        for (const Ref<Counter>& handle : handles) sum += handle->value;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kHandles);
    Runtime::Reset();
}
BENCHMARK(BM_DereferenceLive);

// Half of the handles dead: the usual "is it still there" test before use.
void BM_TestThenUseHalfDead(benchmark::State& state) {
    const std::vector<Ref<Counter>> handles = MakeHandles(2);
    for (auto _ : state) {
        int sum = 0;
        for (const Ref<Counter>& handle : handles) {
            if (handle) sum += handle->value;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kHandles);
    Runtime::Reset();
}
BENCHMARK(BM_TestThenUseHalfDead);

}  // namespace

BENCHMARK_MAIN();
