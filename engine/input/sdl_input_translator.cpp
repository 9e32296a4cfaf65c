#include "engine/input/sdl_input_translator.h"

// Only SDL's constants are used here; nothing of SDL is called or linked.
#include <SDL2/SDL_keycode.h>
#include <SDL2/SDL_mouse.h>
#include <SDL2/SDL_touch.h>

#include <optional>

#include "engine/core/screen.h"
#include "engine/input/input.h"

namespace {

struct TranslatorState {
    int windowWidth = 0;
    int windowHeight = 0;
    // The finger that acts as the left button; other fingers are ignored.
    std::optional<std::int64_t> finger;
};

TranslatorState& State() {
    static TranslatorState state;
    return state;
}

// Window units to screen pixels; an unknown window size means they agree.
Vector2 WindowToScreen(int x, int y) {
    const TranslatorState& s = State();
    const float width = static_cast<float>(s.windowWidth > 0 ? s.windowWidth : Screen::width());
    const float height = static_cast<float>(s.windowHeight > 0 ? s.windowHeight : Screen::height());
    const float scaleX = static_cast<float>(Screen::width()) / width;
    const float scaleY = static_cast<float>(Screen::height()) / height;
    return {static_cast<float>(x) * scaleX, (height - 1.0f - static_cast<float>(y)) * scaleY};
}

Vector2 NormalisedToScreen(float x, float y) {
    return {x * static_cast<float>(Screen::width()),
            (1.0f - y) * static_cast<float>(Screen::height())};
}

bool FromTouch(std::uint32_t mouseId) { return mouseId == SDL_TOUCH_MOUSEID; }

std::optional<int> ButtonFromSdl(int sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return std::nullopt;
    }
}

KeyCode OffsetKey(KeyCode first, std::int32_t offset) {
    return static_cast<KeyCode>(static_cast<int>(first) + offset);
}

}  // namespace

void SdlInputTranslator::WindowResized(int windowWidth, int windowHeight) {
    State().windowWidth = windowWidth;
    State().windowHeight = windowHeight;
}

void SdlInputTranslator::MouseMotion(int x, int y, std::uint32_t mouseId) {
    if (FromTouch(mouseId)) return;
    Input::QueueMouseMove(WindowToScreen(x, y));
}

void SdlInputTranslator::MouseButton(int sdlButton, bool pressed, int x, int y,
                                     std::uint32_t mouseId) {
    const std::optional<int> button = ButtonFromSdl(sdlButton);
    if (FromTouch(mouseId) || !button) return;
    Input::QueueMouseButton(*button, pressed, WindowToScreen(x, y));
}

void SdlInputTranslator::Finger(std::int64_t fingerId, FingerAction action, float x, float y) {
    TranslatorState& s = State();
    if (action == FingerAction::Down && !s.finger) s.finger = fingerId;
    if (s.finger != fingerId) return;
    const Vector2 position = NormalisedToScreen(x, y);
    switch (action) {
        case FingerAction::Down:
            Input::QueueMouseButton(0, true, position);
            break;
        case FingerAction::Move:
            Input::QueueMouseMove(position);
            break;
        case FingerAction::Up:
            Input::QueueMouseButton(0, false, position);
            s.finger.reset();
            break;
    }
}

void SdlInputTranslator::Key(std::int32_t sdlKeycode, bool pressed, bool repeat) {
    const KeyCode key = KeyFromSdl(sdlKeycode);
    if (repeat || key == KeyCode::None) return;
    Input::QueueKey(key, pressed);
}

void SdlInputTranslator::FocusLost() {
    State().finger.reset();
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

void SdlInputTranslator::Reset() { State() = TranslatorState{}; }
