#pragma once

#include "engine/render/window.h"

namespace engine {

// The window as the player left it, kept in the preference store: full
// screen or not, and its place and size out of full screen. The next start
// opens it so again (WindowPlacement sees that the place still makes sense).
class WindowPrefs {
public:
    static constexpr const char* kFullScreenKey = "WindowFullScreen";
    static constexpr const char* kXKey = "WindowX";
    static constexpr const char* kYKey = "WindowY";
    static constexpr const char* kWidthKey = "WindowWidth";
    static constexpr const char* kHeightKey = "WindowHeight";

    // `options` with what the store remembers; a place only when all four of
    // its numbers are there.
    static WindowOptions Restore(WindowOptions options);
    static void RememberFullScreen(bool on);
    static void RememberPlacement(const DesktopRect& windowed);
};

}  // namespace engine
