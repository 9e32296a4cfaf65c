#pragma once

#include <vector>

#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/scene_singleton.h"
#include "game/util/min_max_float.h"

namespace game {

class AreaInfo;

// The world-space rectangle in which the finger-driven tools (drop cup, melt
// tool, cleaning tool, suction) may be dragged.
class ScreenManager : public engine::MonoBehaviour, public engine::SceneSingleton<ScreenManager> {
public:
    // Beyond the outermost area by a ball's radius: the cup reaches the
    // rim, and balls poured there still land on the piece.
    static constexpr float kMargin = 0.05f;

    MinMaxFloat _XConstraint{-1.0f, 1.0f};
    MinMaxFloat _ZConstraint{-1.0f, 1.0f};

    void Awake() override;

    // The bounds of a level: the rectangle round its areas' triggers, with
    // the margin. A level without areas keeps the bounds it has.
    void FitToAreas(const std::vector<engine::Ref<AreaInfo>>& areas);
};

}  // namespace game
