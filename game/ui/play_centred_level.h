#pragma once

#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace game {

class LevelButton;
class ScrollSwipeController;

// The map's main action: plays the level in the middle of the row, as a tap
// on its card does, from its pill or the Enter key. It shows only while
// that level can be played.
class PlayCentredLevel : public engine::MonoBehaviour {
public:
    engine::Ref<ScrollSwipeController> _Row;
    // What shows of the action (its pill); hidden while the level in the
    // middle is locked or waits for a video.
    engine::Ref<engine::GameObject> _Face;

    void LateUpdate() override;
    // Bound to the pill.
    void Play();

private:
    LevelButton* Centred() const;
};

}  // namespace game
