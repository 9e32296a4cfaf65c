#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

// A named pool of reusable objects, placed on an object of the scene (found
// through PoolRegistry). Spawn hands out an active copy of a template:
// a parked copy of that same template when there is one, a new one
// otherwise. Despawn takes a copy back: it is deactivated and parked under
// the pool's transform until it is spawned again. Both are constant time, so
// thousands of balls can come and go every second.
//
// A spawned copy that is destroyed is simply forgotten. Components that
// implement Poolable hear of every spawn and despawn of their object.
class SpawnPool : public engine::MonoBehaviour {
public:
    SpawnPool() = default;
    // A copy has the name only; it starts empty.
    SpawnPool(const SpawnPool& other) : engine::MonoBehaviour(other), poolName(other.poolName) {}

    std::string poolName;

    // Under the pool, at the template's own world position and rotation.
    engine::Transform* Spawn(const engine::GameObject* prefab);
    // Under `parent`, at the template's own local position and rotation.
    engine::Transform* Spawn(const engine::GameObject* prefab, engine::Transform* parent);
    // At a world position and rotation, under the pool or `parent`.
    engine::Transform* Spawn(const engine::GameObject* prefab, const engine::Vector3& position,
                             const engine::Quaternion& rotation,
                             engine::Transform* parent = nullptr);

    // False, with a log line, for an object this pool has not handed out or
    // has already taken back; nothing else happens then.
    bool Despawn(engine::GameObject* instance);
    bool Despawn(engine::Transform* instance);
    // Takes it back after `delay` seconds of scaled time, unless it has been
    // taken back (and perhaps handed out again) meanwhile.
    bool Despawn(engine::GameObject* instance, float delay);
    void DespawnAll();

    bool IsSpawned(const engine::GameObject* instance) const;
    // Makes `count` parked copies ahead of time; returns how many it made.
    int Preload(const engine::GameObject* prefab, int count);

    int spawnedCount() const;
    int parkedCount() const;

    void Awake() override;
    void OnDestroy() override;

private:
    struct Record {
        engine::Ref<engine::GameObject> instance;
        std::uint32_t prefab = 0;
        std::uint32_t spawnSerial = 0;
        bool spawned = false;
        bool used = false;  // false while on the free list
    };
    struct PrefabEntry {
        engine::Ref<engine::GameObject> prefab;
        std::vector<std::uint32_t> parked;  // records, most recently parked last
    };
    // How an instance is to be placed when it is handed out.
    struct Placement {
        engine::Transform* parent = nullptr;
        bool worldPose = false;
        engine::Vector3 position;
        engine::Quaternion rotation;
    };

    static std::uint64_t KeyOf(const engine::Object* object);
    std::uint32_t EntryFor(const engine::GameObject* prefab);
    engine::GameObject* TakeParked(std::uint32_t entry, std::uint32_t& recordIndex);
    engine::GameObject* Create(std::uint32_t entry, const Placement& placement,
                               std::uint32_t& recordIndex);
    std::uint32_t AddRecord(engine::GameObject* instance, std::uint32_t entry);
    Record* RecordOf(const engine::GameObject* instance);
    const Record* RecordOf(const engine::GameObject* instance) const;
    void FreeRecord(std::uint32_t index);
    void Sweep();
    engine::Transform* SpawnWith(const engine::GameObject* prefab, const Placement& placement);
    void Place(engine::GameObject* instance, const engine::GameObject* prefab,
               const Placement& placement);
    void Park(engine::GameObject* instance);
    std::string Describe(const engine::GameObject* instance) const;

    std::vector<Record> records_;
    std::vector<std::uint32_t> freeRecords_;
    std::unordered_map<std::uint64_t, std::uint32_t> recordOf_;
    std::vector<PrefabEntry> prefabs_;
    std::unordered_map<std::uint64_t, std::uint32_t> prefabOf_;
    std::size_t sweepAt_ = 64;
};
