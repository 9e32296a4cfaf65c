#include "engine/input/sdl_input_translator.h"

// Only SDL's key constants are used here; nothing of SDL is called or linked.
#include <SDL2/SDL_keycode.h>

#include <optional>

#include "engine/input/input.h"

namespace engine {

namespace {

// The finger that acts as the left button.
std::optional<std::int64_t>& FollowedFinger() {
    static std::optional<std::int64_t> finger;
    return finger;
}

KeyCode OffsetKey(KeyCode first, std::int32_t offset) {
    return static_cast<KeyCode>(static_cast<int>(first) + offset);
}

}  // namespace

void SdlInputTranslator::MouseMove(Vector2 position, bool fromTouch) {
    if (!fromTouch) Input::QueueMouseMove(position);
}

void SdlInputTranslator::MouseButton(int button, bool pressed, Vector2 position, bool fromTouch) {
    if (fromTouch || button < 0 || button > 2) return;
    Input::QueueMouseButton(button, pressed, position);
}

void SdlInputTranslator::Finger(std::int64_t fingerId, FingerAction action, Vector2 position) {
    std::optional<std::int64_t>& followed = FollowedFinger();
    if (action == FingerAction::Down && !followed) followed = fingerId;
    if (followed != fingerId) return;
    switch (action) {
        case FingerAction::Down:
            Input::QueueMouseButton(0, true, position);
            break;
        case FingerAction::Move:
            Input::QueueMouseMove(position);
            break;
        case FingerAction::Up:
            Input::QueueMouseButton(0, false, position);
            followed.reset();
            break;
    }
}

void SdlInputTranslator::Key(std::int32_t sdlKeycode, bool pressed, bool repeat) {
    const KeyCode key = KeyFromSdl(sdlKeycode);
    if (repeat || key == KeyCode::None) return;
    Input::QueueKey(key, pressed);
}

void SdlInputTranslator::FocusLost() {
    FollowedFinger().reset();
    Input::QueueCancel();
}

KeyCode SdlInputTranslator::KeyFromSdl(std::int32_t sdlKeycode) {
    if (sdlKeycode >= SDLK_a && sdlKeycode <= SDLK_z)
        return OffsetKey(KeyCode::A, sdlKeycode - SDLK_a);
    if (sdlKeycode >= SDLK_0 && sdlKeycode <= SDLK_9)
        return OffsetKey(KeyCode::Alpha0, sdlKeycode - SDLK_0);
    if (sdlKeycode >= SDLK_F1 && sdlKeycode <= SDLK_F12)
        return OffsetKey(KeyCode::F1, sdlKeycode - SDLK_F1);
    switch (sdlKeycode) {
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        default:
            return KeyCode::None;
    }
}

void SdlInputTranslator::Reset() { FollowedFinger().reset(); }

}  // namespace engine
