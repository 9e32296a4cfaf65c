#pragma once

#include <string_view>

class SpawnPool;

// The spawn pools that are awake in the loaded scenes, found by their
// poolName (read at lookup, so a name set after the pool was added counts).
class PoolRegistry {
public:
    // The first pool with that name; null and a log line when there is none.
    static SpawnPool* Find(std::string_view name);
    static bool Contains(std::string_view name);
    static int count();

    // SpawnPool joins when it wakes up and leaves when it is destroyed.
    static void Add(SpawnPool* pool);
    static void Remove(const SpawnPool* pool);

private:
    static SpawnPool* Lookup(std::string_view name);
};
