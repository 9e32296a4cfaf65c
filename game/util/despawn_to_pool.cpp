#include "game/util/despawn_to_pool.h"

#include "services/pool/pool_registry.h"
#include "services/pool/spawn_pool.h"

using namespace engine;

namespace game {

namespace {
constexpr const char* kInvocation = "BackToPool";
}

void DespawnToPool::Initialize() {
    CancelInvoke(kInvocation);
    Invoke([this] { BackToPool(); }, _Time, kInvocation);
}

void DespawnToPool::BackToPool() {
    SpawnPool* pool = PoolRegistry::Find(_PoolName);
    if (pool != nullptr && pool->IsSpawned(gameObject())) pool->Despawn(gameObject());
}

}  // namespace game
