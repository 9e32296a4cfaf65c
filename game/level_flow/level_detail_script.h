#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace engine {
class GameObject;
class Material;
class Transform;
}  // namespace engine

namespace game {

// The configuration a level template carries: its pieces, the heights the
// filled piece moves to, its coins, its product and its palette. The level
// controller, the tools and the interface read it from the running level.
class LevelDetailScript : public engine::MonoBehaviour {
public:
    std::string _Name;
    bool _UseLiquid = false;
    // How the level is marked in the catalogue: a bonus level pays its coins
    // once; a special level is opened by a rewarded video on the map and pays
    // its coins too.
    bool _IsBonusLevel = false;
    bool _IsSpecialLevel = false;
    engine::Ref<engine::GameObject> _CarvedPiece;
    engine::Ref<engine::Transform> _FilledPiece;
    float _YPosForPaint = 0.0f;
    float _NewYPos = 0.0f;
    // Where the pieces stood on the level's first frame; a reset puts them back.
    engine::Vector3 _CarvedStartPos;
    engine::Vector3 _FilledStartPos;
    // The finish turns and shrinks the filled piece; a reset undoes that too.
    engine::Quaternion _FilledStartRotation = engine::Quaternion::identity();
    engine::Vector3 _FilledStartScale{1.0f, 1.0f, 1.0f};
    engine::Ref<engine::GameObject> _CurrencyCoins;
    engine::Ref<engine::GameObject> _CompleteProduct;
    std::vector<std::shared_ptr<engine::Material>> _Mats;

    void Start() override;
};

}  // namespace game
