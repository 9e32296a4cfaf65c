#pragma once

#include <memory>

#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/vector3.h"

namespace engine {
class Material;
class Transform;
}  // namespace engine

namespace game {

// Lays out the gallery on the fridge: its children in rows of
// `_ColoumCount`, from `_StartPiece` on, a column `offset.x` to the right of
// the one before and a row `offset.y` below. The two switches run the
// layout and the material once on the next frame, as an authoring aid.
class FridgeArtSet : public engine::MonoBehaviour {
public:
    bool _Set = false;
    bool _SetMat = false;
    std::shared_ptr<engine::Material> _Mat;
    engine::Ref<engine::Transform> _StartPiece;
    int _ColoumCount = 3;
    engine::Vector3 offset{3.0f, -3.0f, 0.0f};
    engine::Vector3 startPos;

    void Start() override;
    void Update() override;
    void SetPositions();
    void SetMaterials();
};

}  // namespace game
