#include "game/ui/full_screen_switch.h"

#include "engine/core/game_object.h"
#include "engine/core/screen.h"

using namespace engine;

namespace game {

void FullScreenSwitch::Switch() { Screen::SetFullScreen(!Screen::fullScreen()); }

void FullScreenSwitch::LateUpdate() {
    if (_OffMark && _OffMark->activeSelf() == Screen::fullScreen()) {
        _OffMark->SetActive(!Screen::fullScreen());
    }
}

}  // namespace game
