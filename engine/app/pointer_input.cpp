#include "engine/app/pointer_input.h"

#include "engine/app/collider_pointer_events.h"
#include "engine/core/player_loop.h"
#include "engine/input/input.h"

namespace engine {

void PointerInput::Install() {
    Input::Install();
    PlayerLoop::SetHook(PlayerLoop::Phase::Input, "collider-pointer", [] {
        const Vector3 pointer = Input::mousePosition();
        ColliderPointerEvents::Process(Input::GetMouseButton(0), Vector2(pointer.x, pointer.y));
    });
}

}  // namespace engine
