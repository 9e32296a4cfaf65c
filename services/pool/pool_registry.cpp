#include "services/pool/pool_registry.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/debug.h"
#include "engine/core/ref.h"
#include "engine/core/runtime.h"
#include "services/pool/spawn_pool.h"

using namespace engine;

namespace {

struct RegistryState {
    std::vector<Ref<SpawnPool>> pools;
    bool resetHooked = false;
};

RegistryState& State() {
    static RegistryState state;
    return state;
}

void Forget() { State().pools.clear(); }

}  // namespace

void PoolRegistry::Add(SpawnPool* pool) {
    RegistryState& state = State();
    if (!state.resetHooked) {
        state.resetHooked = true;
        Runtime::SetResetHook("spawn pools", &Forget);
    }
    state.pools.emplace_back(pool);
}

void PoolRegistry::Remove(const SpawnPool* pool) {
    std::erase_if(State().pools,
                  [pool](const Ref<SpawnPool>& entry) { return !entry || entry.get() == pool; });
}

SpawnPool* PoolRegistry::Lookup(std::string_view name) {
    for (const Ref<SpawnPool>& pool : State().pools) {
        if (pool && pool->poolName == name) return pool.get();
    }
    return nullptr;
}

SpawnPool* PoolRegistry::Find(std::string_view name) {
    SpawnPool* pool = Lookup(name);
    if (pool == nullptr) Debug::LogError("No spawn pool named '" + std::string(name) + "'");
    return pool;
}

bool PoolRegistry::Contains(std::string_view name) { return Lookup(name) != nullptr; }

int PoolRegistry::count() {
    return static_cast<int>(std::count_if(State().pools.begin(), State().pools.end(),
                                          [](const Ref<SpawnPool>& pool) { return bool(pool); }));
}
