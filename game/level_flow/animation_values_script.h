#pragma once

#include "engine/core/mono_behaviour.h"
#include "engine/math/vector3.h"

namespace game {

// The tuning of the product's last moments: the pose it takes while its
// magnet is fitted, and the magnet's own move. A zero vector means "leave
// this as it is".
class AnimationValuesScript : public engine::MonoBehaviour {
public:
    float _StartAttachTime = 0.0f;
    engine::Vector3 _ProdcutPosOnAttachingMagnet;
    engine::Vector3 _ProdcutRotOnAttachingMagnet;
    float _MagnetAttachTime = 0.0f;
    // Not a position: when set, the magnet slides under the product.
    engine::Vector3 _MagnetAttachPos;
    engine::Vector3 _MagnetAttachRot;

    // The threshold below which a vector counts as unset.
    static bool IsZero(const engine::Vector3& value) { return value.sqrMagnitude() < 1e-10f; }
};

}  // namespace game
