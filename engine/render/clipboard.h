#pragma once

#include <string>
#include <string_view>

namespace engine {

// The desktop's clipboard, through the window system: what the player can
// paste elsewhere after the game copied it. It needs the window system up
// (a window or an offscreen context); without one nothing is copied.
class Clipboard {
public:
    // False, with one log line, when there is no window system to hold the
    // text or it refused it.
    static bool SetText(std::string_view text);
    // The clipboard's text; empty when there is none or no window system.
    static std::string GetText();
};

}  // namespace engine
