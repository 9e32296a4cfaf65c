#pragma once

#include "engine/core/mono_behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace game {

// The settings menu's full-screen switch: it asks for the game to fill the
// display or to go back to its window, and shows which it is, however that
// came about (F11 and Alt+Return switch it too). The window keeps the choice
// in the preferences.
class FullScreenSwitch : public engine::MonoBehaviour {
public:
    // Shown over the switch while the game is in its window.
    engine::Ref<engine::GameObject> _OffMark;

    void Switch();

    void LateUpdate() override;
};

}  // namespace game
