#pragma once

#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"

namespace game {

class LevelButton;

// One holder of the level map, at the place of its level among its
// siblings. It hands the scene's level kind to the button below it.
class LevelBtnParent : public engine::MonoBehaviour {
public:
    bool _CustomDesignLevel = false;
    bool isBonusLevel = false;
    engine::Ref<LevelButton> _BtnScript;

    void Awake() override;
};

}  // namespace game
