#pragma once

#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/vector3.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace game {

// The gallery wall seen from the map: every piece the player has made, on
// the wall as the level finish leaves it, with a way back to the map. The
// map offers it once there is a piece to see.
class GalleryFromMap : public engine::MonoBehaviour {
public:
    // The map's screen and camera, the map's button to the wall and the
    // wall's own screen (its title and the way back).
    engine::Ref<engine::GameObject> _MapPanel;
    engine::Ref<engine::GameObject> _MapCamera;
    engine::Ref<engine::GameObject> _OpenBtn;
    engine::Ref<engine::GameObject> _WallPanel;

    void Start() override;
    // Bound to the map's gallery button.
    void Open();
    // Bound to the wall's back button.
    void Close();
    bool open() const { return open_; }

private:
    // The level camera as it stood before the wall was shown.
    struct Pose {
        engine::Vector3 position;
        engine::Vector3 euler;
        bool orthographic = false;
        float orthographicSize = 5.0f;
    };
    Pose before_;
    bool open_ = false;
};

}  // namespace game
