#pragma once

#include <memory>
#include <vector>

#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"

using namespace engine;

namespace engine {
class Material;
class MeshRenderer;
}  // namespace engine

// Gives a group of renderers the material of the level being played: one
// material per catalogue level, in level order.
class MaterialPerLevel : public MonoBehaviour {
public:
    std::vector<std::shared_ptr<Material>> _LevelMats;
    std::vector<Ref<MeshRenderer>> _MeshRends;
    bool _CheckForMat = false;
    int _SetDebugLevel = 1;

    void Update() override;
    void SetUI();
    void ChangeMat(int level);
};
