#pragma once

#include <memory>

#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/vector3.h"

namespace engine {
class Material;
class Transform;
}  // namespace engine

using namespace engine;

// Lays out the gallery on the fridge: its children in rows of
// `_ColoumCount`, from `_StartPiece` on, a column `offset.x` to the right of
// the one before and a row `offset.y` below. The two switches run the
// layout and the material once on the next frame, as an authoring aid.
class FridgeArtSet : public MonoBehaviour {
public:
    bool _Set = false;
    bool _SetMat = false;
    std::shared_ptr<Material> _Mat;
    Ref<Transform> _StartPiece;
    int _ColoumCount = 3;
    Vector3 offset{3.0f, -3.0f, 0.0f};
    Vector3 startPos;

    void Start() override;
    void Update() override;
    void SetPositions();
    void SetMaterials();
};
