#pragma once

#include "engine/core/mono_behaviour.h"
#include "engine/math/vector3.h"

using namespace engine;

// The tuning of the product's last moments: the pose it takes while its
// magnet is fitted, and the magnet's own move. A zero vector means "leave
// this as it is".
class AnimationValuesScript : public MonoBehaviour {
public:
    float _StartAttachTime = 0.0f;
    Vector3 _ProdcutPosOnAttachingMagnet;
    Vector3 _ProdcutRotOnAttachingMagnet;
    float _MagnetAttachTime = 0.0f;
    // Not a position: when set, the magnet slides under the product.
    Vector3 _MagnetAttachPos;
    Vector3 _MagnetAttachRot;

    // The threshold below which a vector counts as unset.
    static bool IsZero(const Vector3& value) { return value.sqrMagnitude() < 1e-10f; }
};
