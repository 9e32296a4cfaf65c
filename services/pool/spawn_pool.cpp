#include "services/pool/spawn_pool.h"

#include <algorithm>

#include "engine/core/debug.h"
#include "services/pool/pool_registry.h"
#include "services/pool/poolable.h"

using namespace engine;

namespace {

template <class Call>
void TellPoolables(GameObject* instance, Call call) {
    for (Poolable* poolable : instance->GetComponentsInChildren<Poolable>(true)) call(*poolable);
}

}  // namespace

void SpawnPool::Awake() { PoolRegistry::Add(this); }

void SpawnPool::OnDestroy() { PoolRegistry::Remove(this); }

std::uint64_t SpawnPool::KeyOf(const Object* object) {
    // Slot and generation: never the same for two objects, even after one
    // of them is destroyed.
    const ObjectRegistry::Handle handle = object->handle();
    return (static_cast<std::uint64_t>(handle.slot) << 32) | handle.generation;
}

std::string SpawnPool::Describe(const GameObject* instance) const {
    return "Spawn pool '" + poolName + "': '" + instance->name + "'";
}

std::uint32_t SpawnPool::EntryFor(const GameObject* prefab) {
    const auto [it, added] =
        prefabOf_.try_emplace(KeyOf(prefab), static_cast<std::uint32_t>(prefabs_.size()));
    if (added) prefabs_.push_back({Ref<GameObject>(const_cast<GameObject*>(prefab)), {}});
    return it->second;
}

std::uint32_t SpawnPool::AddRecord(GameObject* instance, std::uint32_t entry) {
    if (freeRecords_.empty() && records_.size() >= sweepAt_) Sweep();
    std::uint32_t index;
    if (freeRecords_.empty()) {
        index = static_cast<std::uint32_t>(records_.size());
        records_.emplace_back();
    } else {
        index = freeRecords_.back();
        freeRecords_.pop_back();
    }
    records_[index] = {Ref<GameObject>(instance), entry, 0, false, true};
    recordOf_[KeyOf(instance)] = index;
    return index;
}

void SpawnPool::FreeRecord(std::uint32_t index) {
    records_[index] = Record{};
    freeRecords_.push_back(index);
}

void SpawnPool::Sweep() {
    // Forgets copies destroyed since the last sweep and rebuilds the parked
    // lists from what is left; run when the records would grow, so its cost
    // is spread over the spawns that made them.
    for (PrefabEntry& entry : prefabs_) entry.parked.clear();
    std::erase_if(recordOf_, [this](const auto& item) { return !records_[item.second].instance; });
    for (std::uint32_t i = 0; i < records_.size(); ++i) {
        Record& record = records_[i];
        if (!record.instance) {
            if (record.used) FreeRecord(i);
            continue;
        }
        if (!record.spawned) prefabs_[record.prefab].parked.push_back(i);
    }
    sweepAt_ = std::max<std::size_t>(64, 2 * recordOf_.size());
}

SpawnPool::Record* SpawnPool::RecordOf(const GameObject* instance) {
    const auto it = recordOf_.find(KeyOf(instance));
    if (it == recordOf_.end()) return nullptr;
    Record& record = records_[it->second];
    return record.instance.get() == instance ? &record : nullptr;
}

const SpawnPool::Record* SpawnPool::RecordOf(const GameObject* instance) const {
    return const_cast<SpawnPool*>(this)->RecordOf(instance);
}

GameObject* SpawnPool::TakeParked(std::uint32_t entry, std::uint32_t& recordIndex) {
    std::vector<std::uint32_t>& parked = prefabs_[entry].parked;
    while (!parked.empty()) {
        const std::uint32_t index = parked.back();
        parked.pop_back();
        // A parked copy destroyed meanwhile (with a parent, say) is passed
        // over; the next sweep frees its record.
        if (records_[index].instance) {
            recordIndex = index;
            return records_[index].instance.get();
        }
    }
    return nullptr;
}

GameObject* SpawnPool::Create(std::uint32_t entry, const Placement& placement,
                              std::uint32_t& recordIndex) {
    const GameObject* prefab = prefabs_[entry].prefab.get();
    Transform* parent = placement.parent != nullptr ? placement.parent : transform();
    GameObject* instance = placement.worldPose ? Object::Instantiate(prefab, placement.position,
                                                                     placement.rotation, parent)
                                               : Object::Instantiate(prefab, parent);
    if (instance == nullptr) return nullptr;
    recordIndex = AddRecord(instance, entry);
    return instance;
}

void SpawnPool::Place(GameObject* instance, const GameObject* prefab, const Placement& placement) {
    Transform* placed = instance->transform();
    const Transform* original = prefab->transform();
    placed->SetParent(placement.parent != nullptr ? placement.parent : transform(), false);
    if (placement.worldPose) {
        placed->SetPositionAndRotation(placement.position, placement.rotation);
    } else if (placement.parent != nullptr) {
        placed->SetLocalPosition(original->localPosition());
        placed->SetLocalRotation(original->localRotation());
    } else {
        placed->SetPositionAndRotation(original->position(), original->rotation());
    }
    placed->SetLocalScale(original->localScale());
}

Transform* SpawnPool::SpawnWith(const GameObject* prefab, const Placement& placement) {
    if (prefab == nullptr) {
        Debug::LogError("Spawn pool '" + poolName + "' cannot spawn a missing template", this);
        return nullptr;
    }
    const std::uint32_t entry = EntryFor(prefab);
    std::uint32_t recordIndex = 0;
    GameObject* instance = TakeParked(entry, recordIndex);
    if (instance != nullptr) {
        Place(instance, prefab, placement);
    } else {
        instance = Create(entry, placement, recordIndex);
        if (instance == nullptr) return nullptr;
        if (!placement.worldPose) Place(instance, prefab, placement);
    }
    Record& record = records_[recordIndex];
    record.spawned = true;
    ++record.spawnSerial;
    instance->SetActive(true);
    TellPoolables(instance, [](Poolable& poolable) { poolable.OnSpawned(); });
    return instance->transform();
}

Transform* SpawnPool::Spawn(const GameObject* prefab) { return SpawnWith(prefab, Placement{}); }

Transform* SpawnPool::Spawn(const GameObject* prefab, Transform* parent) {
    Placement placement;
    placement.parent = parent;
    return SpawnWith(prefab, placement);
}

Transform* SpawnPool::Spawn(const GameObject* prefab, const Vector3& position,
                            const Quaternion& rotation, Transform* parent) {
    return SpawnWith(prefab, Placement{parent, true, position, rotation});
}

void SpawnPool::Park(GameObject* instance) {
    instance->SetActive(false);
    instance->transform()->SetParent(transform(), false);
}

bool SpawnPool::Despawn(GameObject* instance) {
    if (instance == nullptr) {
        Debug::LogWarning("Spawn pool '" + poolName + "' was asked to despawn a missing object",
                          this);
        return false;
    }
    Record* record = RecordOf(instance);
    if (record == nullptr) {
        Debug::LogWarning(Describe(instance) + " was not spawned by this pool", this);
        return false;
    }
    if (!record->spawned) {
        Debug::LogWarning(Describe(instance) + " is already despawned", this);
        return false;
    }
    record->spawned = false;
    const std::uint32_t index = static_cast<std::uint32_t>(record - records_.data());
    const std::uint32_t entry = record->prefab;
    TellPoolables(instance, [](Poolable& poolable) { poolable.OnDespawned(); });
    Park(instance);
    prefabs_[entry].parked.push_back(index);
    return true;
}

bool SpawnPool::Despawn(Transform* instance) {
    return Despawn(instance != nullptr ? instance->gameObject() : nullptr);
}

bool SpawnPool::Despawn(GameObject* instance, float delay) {
    if (delay <= 0.0f) return Despawn(instance);
    if (instance == nullptr || !IsSpawned(instance)) return Despawn(instance);
    const std::uint32_t serial = RecordOf(instance)->spawnSerial;
    Ref<GameObject> later(instance);
    Invoke(
        [this, later, serial] {
            const Record* record = later ? RecordOf(later.get()) : nullptr;
            if (record != nullptr && record->spawned && record->spawnSerial == serial) {
                Despawn(later.get());
            }
        },
        delay, "Despawn");
    return true;
}

void SpawnPool::DespawnAll() {
    std::vector<Ref<GameObject>> spawned;
    for (const Record& record : records_) {
        if (record.instance && record.spawned) spawned.push_back(record.instance);
    }
    for (const Ref<GameObject>& instance : spawned) {
        if (instance && IsSpawned(instance.get())) Despawn(instance.get());
    }
}

bool SpawnPool::IsSpawned(const GameObject* instance) const {
    if (instance == nullptr) return false;
    const Record* record = RecordOf(instance);
    return record != nullptr && record->spawned;
}

int SpawnPool::Preload(const GameObject* prefab, int count) {
    if (prefab == nullptr) {
        Debug::LogError("Spawn pool '" + poolName + "' cannot preload a missing template", this);
        return 0;
    }
    const std::uint32_t entry = EntryFor(prefab);
    int made = 0;
    for (; made < count; ++made) {
        GameObject* instance = Object::Instantiate(prefab, transform());
        if (instance == nullptr) break;
        Park(instance);
        const std::uint32_t record = AddRecord(instance, entry);
        prefabs_[entry].parked.push_back(record);
    }
    return made;
}

int SpawnPool::spawnedCount() const {
    return static_cast<int>(std::count_if(records_.begin(), records_.end(),
                                          [](const Record& r) { return r.instance && r.spawned; }));
}

int SpawnPool::parkedCount() const {
    return static_cast<int>(std::count_if(records_.begin(), records_.end(), [](const Record& r) {
        return r.instance && !r.spawned;
    }));
}
