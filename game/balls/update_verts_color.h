#pragma once

#include "engine/core/mono_behaviour.h"
#include "engine/math/color.h"

namespace game {

// Repaints every vertex of its object's mesh in one colour when asked to:
// the painting pattern sets `newColor`, raises `_UpdateColor` and enables the
// component for a frame. The counters of layered levels read `newColor` as
// the ball's colour.
class UpdateVerts_Color : public engine::MonoBehaviour {
public:
    bool _UpdateColor = false;
    engine::Color newColor{0.5f, 0.5f, 0.5f, 1.0f};

    UpdateVerts_Color() = default;
    // A copy shares its original's mesh until its own first repaint.
    UpdateVerts_Color(const UpdateVerts_Color& other)
        : engine::MonoBehaviour(other),
          _UpdateColor(other._UpdateColor),
          newColor(other.newColor) {}

    void Update() override;

private:
    // Copies of a ball share their mesh; the first repaint gives this object
    // a mesh of its own, so one ball's colour never spreads to the others.
    bool ownsMesh = false;
};

}  // namespace game
