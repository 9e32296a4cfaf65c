#pragma once

#include <optional>
#include <vector>

namespace engine {

// A rectangle in the desktop's coordinates (points, top-left origin), as
// the display server places windows and displays.
struct DesktopRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const DesktopRect&) const = default;
};

// Where a window opens: the place and size it had last time when they still
// make sense on the displays there are now, else the default size, centred.
class WindowPlacement {
public:
    // Smaller than this the interface cannot be read; a remembered size below
    // it is not the player's choice.
    static constexpr int kMinimumWidth = 240;
    static constexpr int kMinimumHeight = 320;
    // At least this much of the window (its top-left corner, where the title
    // bar is) must lie on a display, or the player could not reach it.
    static constexpr int kReachable = 64;

    // The window's size, and its position when it keeps the remembered one
    // (none: centred on the first display). `displays` are their usable
    // areas, the first being the primary one; with none known, the remembered
    // place is kept as it is.
    struct Result {
        int width = 0;
        int height = 0;
        std::optional<int> x;
        std::optional<int> y;
    };
    static Result Fit(const std::optional<DesktopRect>& remembered, int defaultWidth,
                      int defaultHeight, const std::vector<DesktopRect>& displays);

private:
    static bool SensibleSize(const DesktopRect& window, const std::vector<DesktopRect>& displays);
    static bool Reachable(const DesktopRect& window, const std::vector<DesktopRect>& displays);
};

}  // namespace engine
