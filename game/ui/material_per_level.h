#pragma once

#include <memory>
#include <vector>

#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class Material;
class MeshRenderer;
}  // namespace engine

namespace game {

// Gives a group of renderers the material of the level being played: one
// material per catalogue level, in level order.
class MaterialPerLevel : public engine::MonoBehaviour {
public:
    std::vector<std::shared_ptr<engine::Material>> _LevelMats;
    std::vector<engine::Ref<engine::MeshRenderer>> _MeshRends;
    bool _CheckForMat = false;
    int _SetDebugLevel = 1;

    void Update() override;
    // At every level start: `level` is the level being played, `maxLevel`
    // the number of levels in the catalogue.
    void SetUI(int level, int maxLevel);
    // Entry `index` of a list read as `maxLevel` long; a negative index names
    // the last entry.
    void ChangeMat(int index, int maxLevel);
};

}  // namespace game
