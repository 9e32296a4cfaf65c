#pragma once

#include <string>

#include "engine/core/mono_behaviour.h"

namespace game {

// Sends a pooled effect (a celebration, a flying coin) back to its pool a
// while after it was shown.
class DespawnToPool : public engine::MonoBehaviour {
public:
    float _Time = 5.0f;
    std::string _PoolName;

    // Starts the wait again: an effect spawned anew is not cut short by the
    // wait of its previous showing.
    void Initialize();
    void BackToPool();
};

}  // namespace game
