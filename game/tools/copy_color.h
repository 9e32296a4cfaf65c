#pragma once

#include <memory>
#include <vector>

#include "engine/core/mono_behaviour.h"

namespace engine {
class Material;
}

using namespace engine;

// An authoring aid: copies the colours of one list of materials onto
// another, pair by pair, when `_Copy` is raised.
class CopyColor : public MonoBehaviour {
public:
    bool _Copy = false;
    std::vector<std::shared_ptr<Material>> _CopyFrom;
    std::vector<std::shared_ptr<Material>> _CopyTo;

    void Update() override;
};
