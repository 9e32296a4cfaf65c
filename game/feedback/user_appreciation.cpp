#include "game/feedback/user_appreciation.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/util/despawn_to_pool.h"
#include "services/pool/pool_registry.h"
#include "services/pool/spawn_pool.h"

using namespace engine;

namespace game {

bool UserAppreciation::ShowPraise(std::vector<AppreciationReq>& entries, float progress) {
    if (entries.empty() || entries.front()._CompletePercentage > progress) return false;
    const AppreciationReq entry = entries.front();
    entries.erase(entries.begin());
    ShowEffect(entry);
    return true;
}

void UserAppreciation::ShowEffect(const AppreciationReq& entry) {
    const UserAppreciation* catalogue = Instance.get();
    if (catalogue == nullptr || !entry._ParticlePrefab) return;
    SpawnPool* pool = PoolRegistry::Find(catalogue->_PoolName);
    if (pool == nullptr) return;
    Transform* shown = pool->Spawn(entry._ParticlePrefab.get());
    if (shown == nullptr) return;
    const float x = catalogue->_XRange.random();
    const float z = catalogue->_ZRange.random();
    shown->SetPosition(Vector3(x, entry._ParticlePrefab->transform()->position().y, z));
    shown->gameObject()->SetActive(true);
    if (auto* despawn = shown->gameObject()->GetComponent<DespawnToPool>()) despawn->Initialize();
}

}  // namespace game
