#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/math/vector3.h"

namespace engine {
class Camera;
class ParticleSystem;
class Transform;
}  // namespace engine

namespace game {

// What the melt tool and the cleaning tool share: following the finger on
// the ground plane at a slower pace inside the play rectangle, switching
// their effects and tinting them with a ball's colour.
class ToolDrag {
public:
    // The finger's world point at the tool's height: the screen point at the
    // depth of the camera's height above the tool, with the tool's height as
    // its y.
    static engine::Vector3 GroundPoint(const engine::Camera* camera, engine::Vector3 screen,
                                       float toolHeight);
    // Where the tool goes: its position at touch-down moved by the finger's
    // travel since then times `slowSpeed`, each axis held inside the play
    // rectangle on its own; the height stays.
    static engine::Vector3 Follow(engine::Vector3 startTransformPos, engine::Vector3 startTouchPos,
                                  engine::Vector3 touch, float slowSpeed);
    // Switches each effect's object only where it differs, so a held drag
    // never restarts them.
    static void SetEffectsActive(const std::vector<engine::Ref<engine::ParticleSystem>>& effects,
                                 bool active);
    // Each effect's start colour takes `colour`'s red, green and blue and
    // keeps its own alpha.
    static void Tint(const std::vector<engine::Ref<engine::ParticleSystem>>& effects,
                     engine::Color colour);
    // The colour of a ball that touched a tool: its visible mesh's material
    // (the collider may be on the ball's root or on the mesh itself), else
    // the object's own renderer. False when there is none.
    static bool BallColour(engine::Transform* ball, engine::Color& colour);
};

}  // namespace game
