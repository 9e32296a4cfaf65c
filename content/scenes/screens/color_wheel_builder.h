#pragma once

#include <memory>
#include <vector>

#include "engine/render/material.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// The colour wheel: the shape and colour selector of the fill stage, and the
// colours it offers, from which the balls and the melted balls take their
// materials.
class ColorWheelBuilder {
public:
    // The selector panel, among the level controls.
    static engine::GameObject* Build(engine::Transform* levelControls);
    // The turning wheel of a selector: its children are the slots.
    static engine::Transform* WheelOf(engine::GameObject* selector);
    // One material per colour of the wheel, darkened by `shade` (1 keeps it).
    static std::vector<std::shared_ptr<engine::Material>> BallMaterials(float shade,
                                                                        engine::ShaderKind shader);
};
