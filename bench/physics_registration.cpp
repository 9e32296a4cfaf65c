// Colliders leaving the physics world in numbers: a level's coins (one
// trigger each) are made with the level and hidden at its start before the
// first step, and a level's clean-up takes away colliders that stood in the
// world for many steps. Each time is the removal of all N together with the
// step that follows it; N grows tenfold, so a time that grows a hundredfold
// is a removal that costs in proportion to the colliders still there.
//
//   bench_physics_registration [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/player_loop.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

using namespace engine;

namespace {

// `count` coin-like triggers on a grid under one holder, as a level's coins.
GameObject* Coins(int count) {
    GameObject* holder = GameObject::Create("Coins");
    const int side = 1000;
    for (int i = 0; i < count; ++i) {
        GameObject* coin = GameObject::Create("Coin", holder->transform());
        coin->transform()->SetPosition(Vector3(0.2f * static_cast<float>(i % side), 0.1f,
                                               0.2f * static_cast<float>(i / side)));
        auto* trigger = coin->AddComponent<BoxCollider>();
        trigger->SetIsTrigger(true);
        trigger->SetSize(Vector3(0.14f, 0.1f, 0.14f));
    }
    return holder;
}

void Fresh() {
    Runtime::Reset();
    Time::SetDeterministic(true, 0.02f);
}

// Added and hidden again before any step: still waiting to join the world.
void BM_HideWaitingColliders(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Fresh();
        GameObject* coins = Coins(count);
        state.ResumeTiming();
        coins->SetActive(false);
        PlayerLoop::RunFrames(1);
    }
    state.SetItemsProcessed(state.iterations() * count);
    Runtime::Reset();
}
BENCHMARK(BM_HideWaitingColliders)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

// In the world for a step, then hidden all at once.
void BM_HidePlacedColliders(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Fresh();
        GameObject* coins = Coins(count);
        PlayerLoop::RunFrames(1);
        state.ResumeTiming();
        coins->SetActive(false);
        PlayerLoop::RunFrames(1);
    }
    state.SetItemsProcessed(state.iterations() * count);
    Runtime::Reset();
}
BENCHMARK(BM_HidePlacedColliders)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

// One body carrying many colliders loses them all: each leaves the body's
// list of colliders.
void BM_StripOneBody(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Fresh();
        GameObject* body = GameObject::Create("Body");
        body->AddComponent<Rigidbody>()->SetIsKinematic(true);
        std::vector<GameObject*> parts;
        for (int i = 0; i < count; ++i) {
            GameObject* part = GameObject::Create("Part", body->transform());
            part->transform()->SetLocalPosition(Vector3(0.1f * static_cast<float>(i), 0, 0));
            part->AddComponent<SphereCollider>()->SetRadius(0.05f);
            parts.push_back(part);
        }
        PlayerLoop::RunFrames(1);
        state.ResumeTiming();
        for (GameObject* part : parts) part->SetActive(false);
        PlayerLoop::RunFrames(1);
    }
    state.SetItemsProcessed(state.iterations() * count);
    Runtime::Reset();
}
BENCHMARK(BM_StripOneBody)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
