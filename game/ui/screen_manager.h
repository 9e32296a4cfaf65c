#pragma once

#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/scene_singleton.h"
#include "game/balls/min_max_float.h"

using namespace engine;

// The world-space rectangle in which the finger-driven tools (drop cup, melt
// tool, cleaning tool, suction) may be dragged.
class ScreenManager : public MonoBehaviour, public SceneSingleton<ScreenManager> {
public:
    MinMaxFloat _XConstraint{-1.0f, 1.0f};
    MinMaxFloat _ZConstraint{-1.0f, 1.0f};

    void Awake() override;
};
