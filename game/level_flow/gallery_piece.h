#pragma once

#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace game {

// A finished level's place on the gallery wall. It shows the piece as the
// player painted it when that paint was saved, the level's own picture
// otherwise (the paint file lost, or the level skipped).
//
// The painted copy wakes when the wall is about to be seen (ShowOnWall),
// some frames later, one place a frame by its order on the wall, so a full
// wall does not read twenty levels of paint in a single frame. While a level
// is played the wall is out of view and holds no paint at all, so what a
// level holds does not grow with the levels finished before it. Each area
// shows the wall's small copy of its saved paint (see GalleryPaint), never
// paint of its full size.
class GalleryPiece : public engine::MonoBehaviour {
public:
    engine::Ref<engine::GameObject> _Picture;
    // The level's area meshes, each with its paint and its save helper
    // (which name the paint); asleep until its turn.
    engine::Ref<engine::GameObject> _Painted;

    // Wakes the painted copy (once); the wall is about to be seen.
    void ShowOnWall();
    bool showsPaint() const;

private:
    engine::Routine WakePaint();
    bool waking_ = false;
    // True when some area has saved paint to show.
    bool PutOnWallPaint();
};

}  // namespace game
