/*
 * Passes text between the program and the desktop clipboard through SDL, giving up early when
 * SDL's video subsystem is not running.
 */
#include "engine/render/clipboard.h"

#include <SDL.h>

#include "engine/core/debug.h"

namespace engine {

bool Clipboard::SetText(std::string_view text) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        Debug::LogWarning("Clipboard: no window system to copy to");
        return false;
    }
    // SDL reads up to a terminating null, which a string_view need not have, so the text is copied
    // first.
    const std::string copy(text);
    if (SDL_SetClipboardText(copy.c_str()) != 0) {
        Debug::LogWarning(std::string("Clipboard: the text was not copied: ") + SDL_GetError());
        return false;
    }
    return true;
}

std::string Clipboard::GetText() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return {};
    char* text = SDL_GetClipboardText();
    if (text == nullptr) return {};
    std::string copy(text);
    SDL_free(text);
    return copy;
}

}  // namespace engine
