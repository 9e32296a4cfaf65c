#pragma once

#include <memory>
#include <vector>

#include "engine/core/mono_behaviour.h"

namespace engine {
class Material;
}

namespace game {

// An authoring aid: copies the colours of one list of materials onto
// another, pair by pair, when `_Copy` is raised.
class CopyColor : public engine::MonoBehaviour {
public:
    bool _Copy = false;
    std::vector<std::shared_ptr<engine::Material>> _CopyFrom;
    std::vector<std::shared_ptr<engine::Material>> _CopyTo;

    void Update() override;
};

}  // namespace game
