#pragma once

#include <vector>

#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/vector2.h"

namespace engine {
class Graphic;
class RectTransform;
class Transform;
}  // namespace engine

namespace game {

// The pause on the gallery wall once a finished piece has landed on its
// place: a title over the wall, the piece's stars pinned under it, a glow
// round its frame and a line asking for a tap. A tap anywhere goes on; a
// player who does not tap is taken on after `_WaitSeconds`, so nobody who
// put the game down comes back to a screen that seems stuck.
//
// It sits on the moment's own screen, hidden until Show.
class GalleryMoment : public engine::MonoBehaviour {
public:
    // The badge under the piece and its stars (hidden, at scale 0, until
    // they pop in one after the other).
    engine::Ref<engine::RectTransform> _StarBadge;
    std::vector<engine::Ref<engine::Transform>> _Stars;
    // Drawn round the place's frame; it breathes while the moment lasts.
    engine::Ref<engine::RectTransform> _Glow;
    engine::Ref<engine::Graphic> _TapLine;
    // The side of the frame round a place on the wall, and how far below a
    // place's centre the badge sits, in world units.
    float _FrameSide = 1.0f;
    float _BadgeBelow = 0.5f;
    float _WaitSeconds = 6.0f;
    float _StarSeconds = 0.3f;

    // Shows the moment over `place` with `stars` stars (none for a piece
    // with no score).
    void Show(engine::Transform* place, int stars);
    // Bound to the screen-wide button under everything else on it.
    void Tap();
    // Tapped, or left alone for `_WaitSeconds`.
    bool over() const;

    void Update() override;
    void LateUpdate() override;

private:
    engine::Routine PopStars(int stars);
    void Breathe();
    void PinToPlace();
    engine::Vector2 ScreenToLocal(engine::Vector2 screen) const;

    engine::Ref<engine::Transform> place_;
    float shownFor_ = 0.0f;
    bool tapped_ = false;
};

}  // namespace game
